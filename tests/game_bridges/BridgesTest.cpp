// The game's platform bridges: the banner calls, the language query and a
// phone's leaderboard calls into the Java side (first with no VM, then on a
// real VM without and with the activity class), the desktop's leaderboards
// kept on this machine, and the device language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "bridges/AdsHandler.h"
#include "bridges/GameCenterHandler.h"
#include "bridges/JavaCalls.h"
#include "bridges/PlatformIndependentFunctions.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/JavaBridge.h"
#include "support/LogCapture.h"

#ifdef HS_ACTIVITY_CLASS_FILE
#include <jni.h>
#include <stdlib.h>
#endif

// The VM relies on its own SIGSEGV handling (implicit null checks, stack
// guards) and keeps allocations for its lifetime: let it have both.
extern "C" const char* hs_sanitizer_extra_options() {
    // The first option keeps the sanitizer from installing its own SIGSEGV handler, the second
    // lets the VM install one.
    return "handle_segv=0:allow_user_segv_handler=1";
}

namespace {

using engine::JavaBridge;
using testsupport::LogCapture;

// Checks that a call left exactly one line, at debug level. The count is asserted first because
// the checks after it read lines()[0]; a failed assert leaves only this helper, and the calling
// test goes on.
void expectOneDebugLine(const LogCapture& log, const char* tag, const std::string& piece) {
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].tag, tag);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Debug);
    EXPECT_NE(log.lines()[0].message.find(piece), std::string::npos) << log.lines()[0].message;
}

// Runs first in the process (suites run in order of definition); on its own
// under ctest there is no VM either.
TEST(BridgesWithoutVm, BannerCallsLogAndDoNothing) {
    // With a VM running, the calls would get past the point this test is about.
    if (JavaBridge::getJavaVM()) GTEST_SKIP() << "a Java VM already runs in this process";
    // The bridge may be compiled in or left out, and each build gives its own reason for doing
    // nothing.
    const std::string why = JavaBridge::isBuiltIn() ? "JNI environment" : "not built in";
    // Each call gets a fresh capture, so the single expected line can only come from that call.
    for (void (*call)() : {&AdsHandler::showAds, &AdsHandler::hideAds}) {
        LogCapture log;
        call();
        expectOneDebugLine(log, "AdMobJNITest", why);
    }
    LogCapture log;
    // An empty string stands for no answer; normaliseLanguage() turns it into "en".
    EXPECT_EQ(getLanguageJNI(), "");
    expectOneDebugLine(log, kLanguageCallTag, why);
}

// A store of the test's own, never the player's, open while it lives.
class ScratchStore {
  public:
    // The process id in the name keeps tests running side by side in separate processes out of
    // each other's file. The store is a single shared instance, so only one ScratchStore may be
    // alive at a time.
    ScratchStore()
        : path_(std::filesystem::temp_directory_path() /
                ("hs_bridges_scores_" + std::to_string(::getpid()) + ".db")) {
        // A file left by an earlier process with the same id would bring old scores into the test.
        remove();
        // A constructor cannot return the result, so it is kept for the test to assert through
        // opened().
        opened_ = engine::KeyValueStore::getInstance()->open(path_.string());
    }
    ~ScratchStore() {
        // The store is closed first, so that its files are no longer in use when they are deleted.
        engine::KeyValueStore::getInstance()->close();
        remove();
    }
    bool opened() const { return opened_; }

  private:
    void remove() const {
        // SQLite may keep a write-ahead log and a shared-memory file beside the database. Removing
        // a file that does not exist is no error here.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
    }
    std::filesystem::path path_;
    bool opened_ = false;
};

TEST(GameCenterHandler, SignInAndScoresAreKeptQuietlyOnThisMachine) {
    EXPECT_EQ(GameCenterHandler::platformService(), GameCenterHandler::Service::None) << "a desktop build";
    EXPECT_EQ(GameCenterHandler::service(), GameCenterHandler::Service::None);
    // Declared before the log capture, so opening and closing the store happen outside the
    // captured lines.
    ScratchStore store;
    ASSERT_TRUE(store.opened());
    LogCapture log;
    GameCenterHandler::authenticateLocalUser();
    GameCenterHandler::reportScore(1234, GameCenterHandler::kMonstersKilled);
    GameCenterHandler::reportScore(12, GameCenterHandler::kLevelsCompleted);
    GameCenterHandler::reportScore(30, GameCenterHandler::kStarsObtained);
    // Neither a missing board name nor a negative score may raise a warning.
    GameCenterHandler::reportScore(-1, nullptr);
    GameCenterHandler::reportScore(-1, GameCenterHandler::kStarsObtained);
    for (const auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
    EXPECT_EQ(GameCenterHandler::localBoard(GameCenterHandler::kMonstersKilled).best, 1234);
    EXPECT_EQ(GameCenterHandler::localBoard(GameCenterHandler::kLevelsCompleted).best, 12);
    // Two reports were made for this board, 30 and -1, and only the 30 is in its history.
    EXPECT_EQ(GameCenterHandler::localBoard(GameCenterHandler::kStarsObtained).history.size(), 1u)
        << "a negative score is dropped";
    // Going through std::string compares the characters, not the pointers. The names are spelled
    // out so that a change to a constant shows up here.
    EXPECT_EQ(GameCenterHandler::kMonstersKilled, std::string("MRTH_HOLLOWSTRIKE_MONSTERSKILLED"));
    EXPECT_EQ(GameCenterHandler::kLevelsCompleted, std::string("MRTH_HOLLOWSTRIKE_LEVELS_COMPLETED"));
    EXPECT_EQ(GameCenterHandler::kStarsObtained, std::string("MRTH_HOLLOWSTRIKE_STARS_OBTAINED"));
}

TEST(PlatformIndependentFunctions, LanguageCodes) {
    struct Case {
        const char* reported;
        const char* code;
    };
    for (const Case& c : {Case{"es", "es"}, Case{"ca", "ca"}, Case{"fr", "fr"}, Case{"ES", "es"},
                          Case{"es_ES", "es"}, Case{"ca-ES", "ca"}, Case{"", "en"}, Case{"1", "en"}}) {
        // What follows an underscore or hyphen is cut off and the rest put in lower case: "ca-ES"
        // gives "ca" and "ES" gives "es". Text without a usable code, such as "" or "1", falls
        // back to "en".
        EXPECT_EQ(PlatformIndependentFunctions::normaliseLanguage(c.reported), c.code)
            << '"' << c.reported << '"';
    }
    // The desktop answers from the locale.
    EXPECT_EQ(PlatformIndependentFunctions::getLanguage(), engine::DeviceLanguage::get());
}

#ifdef HS_ACTIVITY_CLASS_FILE

// JNI's FindClass takes the name with slashes. installedClass() repeats the same path as folders
// under the class path, and the two must agree.
constexpr const char* kActivity = "com/mirthane/Hollowstrike/Hollowstrike";

// One VM for the suite, whose class path is an empty folder: the activity
// class is missing until a test copies it in.
class BridgesOnJvm : public ::testing::Test {
  protected:
    // Done once for the suite, since a process cannot count on creating a second VM after
    // destroying the first.
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-bridges-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        classPath() = pattern;
        ASSERT_TRUE(JavaBridge::createJavaVM({classPath()}));
    }
    static void TearDownTestSuite() {
        // The VM goes before the folder its class path points to.
        JavaBridge::destroyJavaVM();
        // With an error code, a failed clean-up does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(classPath(), ec);
    }

    // A static inside a function gives the suite's static functions and its tests one shared path,
    // with no separate definition outside the class.
    static std::string& classPath() {
        static std::string path;
        return path;
    }
    static std::filesystem::path installedClass() {
        return std::filesystem::path(classPath()) / "com/mirthane/Hollowstrike/Hollowstrike.class";
    }
    // The class stays installed for the rest of the suite, which is why the tests that need it
    // missing come first and skip themselves otherwise. Overwriting lets several tests call this
    // in any order.
    static void installActivityClass() {
        std::filesystem::create_directories(installedClass().parent_path());
        std::filesystem::copy_file(HS_ACTIVITY_CLASS_FILE, installedClass(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Reads a static int of the activity class, which must be installed by then, because FindClass
    // would otherwise return null. The values last as long as the VM, so tests compare against a
    // reading taken at their start.
    static jint counter(const char* field) {
        JNIEnv* env = JavaBridge::getEnv();
        jclass cls = env->FindClass(kActivity);
        jint value = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"));
        env->DeleteLocalRef(cls);
        return value;
    }
    static void setLanguage(const char* code) {
        JNIEnv* env = JavaBridge::getEnv();
        jclass cls = env->FindClass(kActivity);
        jstring text = env->NewStringUTF(code);
        env->SetStaticObjectField(cls, env->GetStaticFieldID(cls, "language", "Ljava/lang/String;"), text);
        // This thread was not called from Java, so no return to Java frees its local references;
        // they are deleted by hand.
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
    }
    // With an exception pending most JNI calls are not allowed, so a bridge call has to clear its
    // own.
    static bool exceptionPending() { return JavaBridge::getEnv()->ExceptionCheck(); }
    static std::string text(const char* field) {
        JNIEnv* env = JavaBridge::getEnv();
        jclass cls = env->FindClass(kActivity);
        auto value = static_cast<jstring>(
            env->GetStaticObjectField(cls, env->GetStaticFieldID(cls, field, "Ljava/lang/String;")));
        std::string copy;
        // A Java field that is null gives an empty string.
        if (value) {
            const char* chars = env->GetStringUTFChars(value, nullptr);
            // The characters belong to the VM and are gone after the release below, so they are
            // copied first.
            copy = chars;
            env->ReleaseStringUTFChars(value, chars);
            env->DeleteLocalRef(value);
        }
        env->DeleteLocalRef(cls);
        return copy;
    }
};

// A phone's leaderboards for the length of a test.
class PhoneLeaderboards {
  public:
    PhoneLeaderboards() { GameCenterHandler::setService(GameCenterHandler::Service::JavaSide); }
    // The service is shared by the whole process. Restoring it in the destructor also covers a
    // test that an ASSERT ends early.
    ~PhoneLeaderboards() { GameCenterHandler::setService(GameCenterHandler::platformService()); }
};

TEST_F(BridgesOnJvm, WithoutTheActivityClassTheCallsLogAndChangeNothing) {
    // Once the VM has loaded the class, deleting the file would not take it away again, so the
    // test can only be skipped.
    if (std::filesystem::exists(installedClass())) GTEST_SKIP() << "the activity class is installed already";
    ASSERT_NE(JavaBridge::getJavaVM(), nullptr);
    const std::string line = std::string("Failed to find class of ") + kActivity;
    // The calls are made through the handler and directly, and both ways must end in the same
    // line.
    for (void (*call)() : {&AdsHandler::showAds, &AdsHandler::hideAds, &showAdsJNI, &hideAdsJNI}) {
        LogCapture log;
        call();
        expectOneDebugLine(log, "AdMobJNITest", line);
        // A failed FindClass throws inside the VM, and the exception would upset the next JNI call
        // if it stayed.
        EXPECT_FALSE(exceptionPending()) << "the failed lookup left a Java exception pending";
    }
    LogCapture log;
    EXPECT_EQ(getLanguageJNI(), "");
    expectOneDebugLine(log, kLanguageCallTag, line);
}

TEST_F(BridgesOnJvm, WithoutTheActivityClassAPhonesScoresAreStillKeptHere) {
    if (std::filesystem::exists(installedClass())) GTEST_SKIP() << "the activity class is installed already";
    ScratchStore store;
    ASSERT_TRUE(store.opened());
    PhoneLeaderboards phone;
    const std::string line = std::string("Failed to find class of ") + kActivity;
    {
        // A capture of its own keeps the sign-in line apart from the one the score report leaves.
        LogCapture log;
        GameCenterHandler::authenticateLocalUser();
        expectOneDebugLine(log, GameCenterHandler::kTag, line);
    }
    LogCapture log;
    GameCenterHandler::reportScore(77, GameCenterHandler::kStarsObtained);
    expectOneDebugLine(log, GameCenterHandler::kTag, line);
    EXPECT_FALSE(exceptionPending());
    // The score is stored here even though the Java call failed.
    EXPECT_EQ(GameCenterHandler::localBoard(GameCenterHandler::kStarsObtained).best, 77);
}

TEST_F(BridgesOnJvm, APhonesSignInAndScoresReachTheJavaSide) {
    // Must come before the first counter(), which looks the class up.
    installActivityClass();
    ScratchStore store;
    ASSERT_TRUE(store.opened());
    PhoneLeaderboards phone;
    const jint signIns = counter("signIns");
    const jint reports = counter("reports");
    LogCapture log;
    GameCenterHandler::authenticateLocalUser();
    EXPECT_EQ(counter("signIns"), signIns + 1);
    for (const char* board : {GameCenterHandler::kMonstersKilled, GameCenterHandler::kLevelsCompleted,
                              GameCenterHandler::kStarsObtained}) {
        SCOPED_TRACE(board);
        GameCenterHandler::reportScore(1234, board);
        EXPECT_EQ(counter("lastScore"), 1234);
        EXPECT_EQ(text("lastLeaderboard"), board);
        EXPECT_EQ(GameCenterHandler::localBoard(board).best, 1234) << "kept here as well";
    }
    EXPECT_EQ(counter("reports"), reports + 3);
    // The same total again goes to the service (which keeps its own best); a
    // negative one goes nowhere.
    GameCenterHandler::reportScore(1234, GameCenterHandler::kStarsObtained);
    GameCenterHandler::reportScore(-5, GameCenterHandler::kStarsObtained);
    GameCenterHandler::reportScore(9, nullptr);
    // One more than after the three boards: only the repeated 1234 got through, while -5 and the
    // null board did not.
    EXPECT_EQ(counter("reports"), reports + 4);
    EXPECT_EQ(counter("lastScore"), 1234);
    // A class that cannot be found is logged with "Failed", so none of these lines may contain it.
    for (const auto& l : log.lines()) EXPECT_EQ(l.message.find("Failed"), std::string::npos) << l.message;
    EXPECT_FALSE(exceptionPending());
}

TEST_F(BridgesOnJvm, WithTheActivityClassTheCallsReachIt) {
    installActivityClass();
    const jint shown = counter("showAdsCalls");
    const jint hidden = counter("hideAdsCalls");
    {
        LogCapture log;
        AdsHandler::showAds();
        AdsHandler::hideAds();
        AdsHandler::showAds();
        // The message after << is evaluated only when the check fails, and then there is a line to
        // read.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0].message;
    }
    // Two shows against one hide, so swapped calls would be noticed.
    EXPECT_EQ(counter("showAdsCalls"), shown + 2);
    EXPECT_EQ(counter("hideAdsCalls"), hidden + 1);

    // A thread the VM has not seen is attached for the call.
    std::thread worker([] { AdsHandler::hideAds(); });
    // The counter may be read only after the thread has finished its call.
    worker.join();
    EXPECT_EQ(counter("hideAdsCalls"), hidden + 2);

    // The language comes back as a copy that outlives the Java string.
    setLanguage("es");
    // Held while the Java field changes to "ca", to show that the text does not follow it.
    const std::string code = getLanguageJNI();
    setLanguage("ca");
    EXPECT_EQ(code, "es");
    EXPECT_EQ(getLanguageJNI(), "ca");
    setLanguage("pt_BR");
    // The region is cut off, which leaves "pt" and not the "en" fallback.
    EXPECT_EQ(PlatformIndependentFunctions::normaliseLanguage(getLanguageJNI()), "pt");
    EXPECT_FALSE(exceptionPending());
}

#endif  // HS_ACTIVITY_CLASS_FILE

}  // namespace
