// The game's programs in the shared cache: what loading puts there, that a
// rebuild happens only after the app went to the background, and that a
// missing shader file is reported without breaking the others.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "game_app/GameAppFixture.h"
#include "support/LogCapture.h"

using engine::RefPtr;
using engine::ShaderCache;
using engine::ShaderProgram;
using gameapptest::GameAppFixture;

namespace {

// Checks ShadersHandler by what it leaves in the shared ShaderCache and in its own loaded flag,
// comparing programs by name, source text and address. The fixture purges the cache and resets the
// flag before each test, so each one begins unloaded and calls loadShaders itself. Expected
// sources are read through FileUtils and its search paths, so they follow the shader files in the
// resource tree.
class ShadersHandlerTest : public GameAppFixture {
  protected:
    static ShaderCache* cache() { return ShaderCache::getInstance(); }
    static std::string file(const char* name) {
        return engine::FileUtils::getInstance()->getStringFromFile(name);
    }
};

TEST_F(ShadersHandlerTest, LoadingCompilesEveryFilterUnderItsName) {
    EXPECT_FALSE(ShadersHandler::shadersLoaded());
    // Opened before the load, so that warnings raised while compiling are counted.
    testsupport::LogCapture log;
    ShadersHandler::loadShaders();
    EXPECT_TRUE(ShadersHandler::shadersLoaded());
    EXPECT_EQ(log.warningCount(), 0u);

    struct Entry {
        const char* name;
        const char* file;
    };
    // The light black and white is loaded second under the same name and stays.
    for (const Entry& e : {Entry{ShadersHandler::kBlackAndWhite, "LightMonochromeFilter.fsh"},
                           Entry{ShadersHandler::kRune, "RuneFilter.fsh"},
                           Entry{ShadersHandler::kHurted, "HurtedFilter.fsh"}}) {
        SCOPED_TRACE(e.name);
        // Checked by name first, because the program fetched next is dereferenced without a null
        // test.
        ASSERT_TRUE(cache()->hasProgram(e.name));
        ShaderProgram* program = cache()->getProgram(e.name);
        EXPECT_EQ(program->getFragmentSource(), file(e.file));
        EXPECT_EQ(program->getVertexSource(), ShaderProgram::positionTextureColorVertexShader());
        EXPECT_TRUE(program->isUsable()) << program->getLastLog();
        EXPECT_EQ(program, cache()->getProgramForFragmentFile(e.file)) << "the file's one program";
    }
}

TEST_F(ShadersHandlerTest, TheCacheIsRebuiltOnlyAfterTheShadersWereMarkedUnloaded) {
    ShadersHandler::loadShaders();
    // The reference keeps the old program alive through the rebuild. Without it a new program
    // could be allocated at the same address and the later inequality would fail by chance.
    RefPtr<ShaderProgram> rune = cache()->getProgram(ShadersHandler::kRune);
    ShadersHandler::resetShaders();
    EXPECT_EQ(cache()->getProgram(ShadersHandler::kRune), rune.get()) << "loaded: nothing to do";

    RefPtr<ShaderProgram> other = ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(),
                                                        ShaderProgram::positionTextureColorFragmentShader());
    // A marker that loadShaders does not put back: its absence after the rebuild shows that the
    // cache was emptied and not just overwritten name by name.
    cache()->addProgram(other.get(), "SomethingElse");
    // resetShaders acts only when the flag is down, so this call must come before it.
    ShadersHandler::setShadersUnloaded();
    ShadersHandler::resetShaders();
    EXPECT_TRUE(ShadersHandler::shadersLoaded());
    EXPECT_NE(cache()->getProgram(ShadersHandler::kRune), rune.get());
    EXPECT_FALSE(cache()->hasProgram("SomethingElse")) << "the whole cache was emptied";
    for (const char* standard :
         {ShaderCache::kPositionTextureColor, ShaderCache::kPositionColor, ShaderCache::kPositionTexture})
        EXPECT_TRUE(cache()->hasProgram(standard)) << standard;
}

TEST_F(ShadersHandlerTest, AMissingShaderFileIsReportedAndTheOthersStillLoad) {
    // Has to precede loadShaders, since the files are looked up through these paths during the
    // load.
    engine::FileUtils::getInstance()->setSearchPaths({"HD"});  // no "Shaders" folder
    testsupport::LogCapture log;
    ShadersHandler::loadShaders();
    EXPECT_TRUE(log.hasWarning({"RuneFilter.fsh"}));
    ShaderProgram* rune = cache()->getProgram(ShadersHandler::kRune);
    // A missing file still leaves a program under its name, non-null but unusable, so a successful
    // lookup alone does not mean that the filter can draw.
    ASSERT_NE(rune, nullptr);
    EXPECT_FALSE(rune->isUsable());
    EXPECT_TRUE(cache()->getProgram(ShaderCache::kPositionTextureColor)->isUsable());
}

}  // namespace
