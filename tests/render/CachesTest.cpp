// Pictures and sheets from files: PNG and the compressed container, the
// texture cache, sprite sheets with trimmed frames, and the refusals and log
// lines for missing or malformed content.
#include <gtest/gtest.h>
#include <zlib.h>

#include "RenderFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Builds pictures, containers and sheets in memory, some sound and some broken in a chosen
// respect, writes them under a TempRoot and loads them by name through the texture and sprite
// frame caches. Results are judged by texels, rendered pixels, content sizes, cache counts and
// captured warnings. The caches are singletons shared by the tests, so the fixture empties them
// after each one. Tests about dropping unused entries drain the autorelease pool before they
// purge, so that pending references do not count as use.
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255), kClear(0, 0, 0, 0);

// Big-endian, the byte order of PNG fields and of the container header here: 64 becomes 00 00 00
// 40. The braces build the string from four chars, so zero bytes are kept and the length is always
// 4.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A container with a hand-made header and payload.
std::string container(std::uint16_t version, std::uint16_t format, std::uint32_t w, std::uint32_t h,
                      std::uint32_t count, const std::string& payload) {
    // The header comes to 20 bytes: 4 of magic, 2 of version, 2 of format, then width, height and
    // byte count at 4 each.
    std::string out = "HSCZ";
    out += char(version >> 8);
    out += char(version);
    out += char(format >> 8);
    out += char(format);
    // Nothing here compares count with the payload or the size, so a caller can make them disagree
    // on purpose.
    return out + be32(w) + be32(h) + be32(count) + payload;
}

std::string zlibOf(const std::string& raw) {
    // compressBound gives the worst-case size for the buffer. compress then overwrites n with the
    // length really used, and the resize below cuts the string to that; otherwise padding zeros
    // would follow the stream.
    uLongf n = compressBound(uLong(raw.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    z.resize(n);
    return z;
}

// A PNG whose IHDR claims the given size (CRC fixed up so only the size is wrong).
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string png = makePNG(2, 2, [](int, int) { return kRed; });
    // In a PNG the signature takes bytes 0..7 and the IHDR length 8..11, the type is at 12, the
    // width at 16, the height at 20, five bytes of format fields at 24..28 and the CRC at 29. The
    // CRC covers type and data but not the length, hence these 17 bytes: 4 + 4 + 4 + 5.
    std::string ihdr = "IHDR" + be32(w) + be32(h) + png.substr(24, 5);
    png.replace(16, 8, be32(w) + be32(h));
    png.replace(
        29, 4, be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size())))));
    return png;
}

class CachesTest : public RenderTest {
  protected:
    // Without this a later test could get an earlier test's texture for the same name; page.png
    // and a few others are plain names that several tests may write with their own content.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        RenderTest::TearDown();
    }
};

}  // namespace

TEST_F(CachesTest, PngAndContainerDecodeToPremultipliedPixels) {
    TempRoot root;
    // The left column is half transparent, so premultiplying shows: 200 * 128 / 255 is about 100,
    // and likewise 100 gives 50 and 50 gives 25. The opaque columns must come through unchanged.
    auto fn = [](int x, int y) { return x == 0 ? Color4B(200, 100, 50, 128) : Color4B(10, 20, 30, 255); };
    root.write("pic.png", makePNG(3, 2, fn));
    Image straight;
    straight.width = 3;
    straight.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            Color4B c = fn(x, y);
            // Rows go in from the top, four bytes a pixel and not premultiplied: 3 * 2 * 4 = 24
            // bytes for the encoder.
            straight.pixels.insert(straight.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    root.write("pic.pvr.ccz", Image::encodeContainer(straight.pixels.data(), 3, 2));
    for (const char* name : {"pic.png", "pic.pvr.ccz"}) {
        Texture2D* t = TextureCache::getInstance()->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getPixelsWide(), 3);
        EXPECT_EQ(t->getPixelsHigh(), 2);
        EXPECT_EQ(t->getPixel(0, 1), Color4B(100, 50, 25, 128)) << name << ": premultiplied";
        EXPECT_EQ(t->getPixel(2, 0), Color4B(10, 20, 30, 255)) << name;
        // Column 3 is one past the last, and reads as clear.
        EXPECT_EQ(t->getPixel(3, 0), kClear) << "outside";
    }
    // One texture per file, however often it is asked for.
    EXPECT_EQ(TextureCache::getInstance()->addImage("pic.png"),
              TextureCache::getInstance()->addImage("./pic.png"));
}

// Each case damages one thing, so the expected fault can be tied to it. The well-formed container
// would be version 1, format 1, 4x4 and 64 bytes.
TEST_F(CachesTest, MalformedPicturesAreRefusedWithTheirFault) {
    TempRoot root;
    std::string png = makePNG(4, 4, [](int, int) { return kRed; });
    std::string corrupt = png;
    // Counted from the end, IEND takes 12 bytes and the CRC of IDAT 4, so this is the fourth-last
    // byte of the compressed data. XOR with a non-zero value is sure to change it.
    corrupt[png.size() - 20] ^= 0x55;  // inside IDAT
    // 4x4 pixels of 4 bytes make 64. The cases play on that number: a count of 60 contradicts the
    // size, 40 bytes of data are too few, and the doubled 128 too many.
    std::string raw(16 * 4, '\x7f');
    struct Case {
        const char* name;
        std::string bytes;
        // Text the warning must contain besides the file name, so a refusal for another reason
        // fails the case.
        const char* fault;
    } cases[] = {
        {"empty.png", "", "empty"},
        {"text.png", "not a picture at all", "not a PNG"},
        {"truncated.png", png.substr(0, png.size() / 2), "PNG"},
        {"corrupt.png", corrupt, "PNG"},
        {"huge.png", pngClaiming(100000, 4), "outside"},
        {"v2.pvr.ccz", container(2, 1, 4, 4, 64, zlibOf(raw)), "version"},
        {"rgb565.pvr.ccz", container(1, 2, 4, 4, 64, zlibOf(raw)), "pixel format"},
        {"count.pvr.ccz", container(1, 1, 4, 4, 60, zlibOf(raw)), "byte count"},
        {"zero.pvr.ccz", container(1, 1, 0, 4, 0, zlibOf("")), "size"},
        {"short.pvr.ccz", container(1, 1, 4, 4, 64, zlibOf(raw.substr(0, 40))), "truncated"},
        {"long.pvr.ccz", container(1, 1, 4, 4, 64, zlibOf(raw + raw)), "more pixel data"},
        {"garbage.pvr.ccz", container(1, 1, 4, 4, 64, "this is not zlib"), "zlib"},
        {"header.pvr.ccz", "HSCZ\0\1", "header"},
    };
    for (const Case& c : cases) {
        root.write(c.name, c.bytes);
        // A new capture for each case, so a warning from an earlier file cannot satisfy this one.
        testsupport::LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.hasWarning({c.name, c.fault})) << c.name;
        // A sprite of a bad picture is empty, not null.
        Sprite* s = Sprite::create(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size());
    }
    testsupport::LogCapture log;
    EXPECT_EQ(TextureCache::getInstance()->addImage("absent.png"), nullptr);
    EXPECT_TRUE(log.hasWarning({"absent.png", "not found"}));
    // A path that climbs out of the root gives null and a warning that names the file.
    EXPECT_EQ(TextureCache::getInstance()->addImage("../outside.png"), nullptr);
    EXPECT_TRUE(log.hasWarning({"outside.png"}));
}

TEST_F(CachesTest, UnusedTexturesAreDropped) {
    TempRoot root;
    root.write("a.png", makePNG(2, 2, [](int, int) { return kRed; }));
    root.write("b.png", makePNG(2, 2, [](int, int) { return kBlue; }));
    TextureCache* cache = TextureCache::getInstance();
    // The RefPtr keeps the sprite alive across the drain below, and the sprite in turn keeps a.png
    // in use. Nothing holds on to b.png in that way.
    RefPtr<Sprite> keep = Sprite::create("a.png");
    cache->addImage("b.png");
    AutoreleasePool::shared().drain();
    // Draining alone removes nothing from the cache; unused textures stay until a purge.
    EXPECT_EQ(cache->count(), 2u);
    Director::getInstance()->purgeCachedData();  // the caches' purge hook
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // Letting go of the sprite ends the last use of a.png, so the direct call below can drop it as
    // well.
    keep = nullptr;
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 0u);
}

namespace {

// Sheet: an 8x8 page; "full.png" is the whole page (red with a blue 4x4 block
// at the top right), "corner.png" is the blue block trimmed out of an 8x8 picture.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>full.png</key><dict>
   <key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
   <key>sourceSize</key><string>{8,8}</string></dict>
  <key>corner.png</key><dict>
   <key>frame</key><string>{{4,0},{4,4}}</string><key>offset</key><string>{2,2}</string>
   <key>rotated</key><false/><key>sourceColorRect</key><string>{{4,0},{4,4}}</string>
   <key>sourceSize</key><string>{8,8}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>page.png</string><key>size</key><string>{8,8}</string></dict>
</dict></plist>)";

std::string pagePNG() {
    // Here y counts down from the top row, which agrees with the sheet, where the blue block's
    // frame is {{4,0},{4,4}}.
    return makePNG(8, 8, [](int x, int y) { return x >= 4 && y < 4 ? kBlue : kRed; });
}

}  // namespace

TEST_F(CachesTest, TrimmedFramesDrawWhereTheUntrimmedPictureHadThem) {
    TempRoot root;
    root.write("sheets/items.plist", kSheet);
    root.write("sheets/page.png", pagePNG());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheets/items.plist"));  // page found beside the plist
    EXPECT_EQ(frames->count(), 2u);

    Sprite* corner = Sprite::createWithSpriteFrameName("corner.png");
    EXPECT_EQ(corner->getContentSize(), Size(8, 8)) << "the untrimmed size";
    // With the anchor at zero, the position is the picture's bottom-left corner, so a screen point
    // maps to (p - 40) / 4 in the picture.
    corner->setAnchorPoint(Vec2());
    corner->setPosition(40, 40);
    corner->setScale(4);  // 32x32 on screen; the block covers x 56..72, y 56..72
    Pixels px = render(corner);
    // (64,64) is picture point (6,6), the middle of the block: the picture's centre (4,4) plus the
    // sheet's offset (2,2). (48,48) is (2,2), in the trimmed part.
    EXPECT_TRUE(colorNear(px.at(64, 64), kBlue));
    EXPECT_TRUE(colorNear(px.at(48, 48), kBlack)) << "trimmed away: nothing drawn";
    corner->setFlipX(true);  // the block moves to the left half
    px = render(corner);
    EXPECT_TRUE(colorNear(px.at(48, 64), kBlue));
    EXPECT_TRUE(colorNear(px.at(64, 64), kBlack));

    // The texels under a point, for pixel-exact hit tests.
    Color4B texel;
    EXPECT_TRUE(corner->texelAt(Vec2(1, 7), texel));  // flipped: the block is at the left now
    EXPECT_EQ(texel, kBlue);
    EXPECT_FALSE(corner->texelAt(Vec2(6, 2), texel)) << "outside the trimmed quad";
    // This takes the point in the coordinates the sprite is placed in: (44,68) is (1,7) in the
    // picture, the texel read above. (68,44) is (7,1), which was trimmed away.
    EXPECT_TRUE(corner->containsOpaquePixelAt(Vec2(44, 68)));
    EXPECT_FALSE(corner->containsOpaquePixelAt(Vec2(68, 44)));

    // Changing frames: the whole picture, same content size.
    corner->setFlipX(false);
    // Position and scale stay, so the same two screen points now read the red and the blue of the
    // full page.
    corner->setDisplayFrame(frames->getSpriteFrameByName("full.png"));
    px = render(corner);
    EXPECT_TRUE(colorNear(px.at(48, 48), kRed));
    EXPECT_TRUE(colorNear(px.at(64, 64), kBlue));
}

TEST_F(CachesTest, MissingFramesAndMalformedSheets) {
    TempRoot root;
    // The page is there and sound, so the refusals below come from the sheets, apart from those
    // that name another page.
    root.write("page.png", pagePNG());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    {
        testsupport::LogCapture log;
        EXPECT_EQ(frames->getSpriteFrameByName("nothing.png"), nullptr);
        EXPECT_TRUE(log.hasWarning({"nothing.png"}));
        Sprite* s = Sprite::createWithSpriteFrameName("nothing.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size());
    }
    std::string good = kSheet;
    // Changes the first match in a fresh copy of the good sheet. The text must occur in kSheet,
    // since replace throws when find gives npos. Long patterns such as the one ending in
    // "<key>offset" pin down the frame rect, as corner.png has the same numbers in its
    // sourceColorRect.
    auto variant = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        // Must appear in the warning along with the file name. In outside.plist, for example, the
        // frame starts at x 6 and is 4 wide, so it ends at 10 on a page 8 wide.
        const char* fault;
    } cases[] = {
        {"notxml.plist", "frames = {}", "no frames added"},
        {"noframes.plist", variant("<key>frames</key>", "<key>sprites</key>"), "frames"},
        {"badrect.plist", variant("{{4,0},{4,4}}</string><key>offset", "{{4,0},{4}}</string><key>offset"),
         "corner.png"},
        {"outside.plist", variant("{{4,0},{4,4}}</string><key>offset", "{{6,0},{4,4}}</string><key>offset"),
         "outside"},
        {"rotated.plist",
         variant("<false/><key>sourceColorRect</key><string>{{4",
                 "<true/><key>sourceColorRect</key><string>{{4"),
         "rotated"},
        {"badoffset.plist", variant("{2,2}", "{2;2}"), "offset"},
        {"nopage.plist", variant("page.png", "missing.png"), "missing.png"},
        {"escape.plist", variant("page.png", "../../page.png"), "page.png"},
        {"format3.plist", variant("<integer>2</integer>", "<integer>3</integer>"), "format"},
        // Numbers that are not finite, or beyond any page, never reach a cast.
        {"nanrect.plist", variant("{{4,0},{4,4}}</string><key>offset", "{{4,0},{nan,4}}</string><key>offset"),
         "corner.png' has no valid \"frame\""},
        {"infrect.plist",
         variant("{{0,0},{8,8}}</string><key>offset", "{{0,0},{1e39,8}}</string><key>offset"),
         "full.png' has no valid \"frame\""},
        {"hugerect.plist",
         variant("{{4,0},{4,4}}</string><key>offset", "{{1e30,0},{4,4}}</string><key>offset"), "outside"},
        {"infoffset.plist", variant("{2,2}", "{inf,2}"), "\"offset\""},
        {"hugeoffset.plist", variant("{2,2}", "{2,1e30}"), "\"offset\""},
        {"nansource.plist",
         variant("<string>{8,8}</string></dict>\n  <key>corner",
                 "<string>{8,nan}</string></dict>\n  <key>corner"),
         "\"sourceSize\""},
        {"hugesource.plist",
         variant("<string>{8,8}</string></dict>\n  <key>corner",
                 "<string>{3e9,8}</string></dict>\n  <key>corner"),
         "\"sourceSize\""},
    };
    for (const Case& c : cases) {
        root.write(c.name, c.text);
        testsupport::LogCapture log;
        EXPECT_FALSE(frames->addSpriteFramesWithFile(c.name)) << c.name;
        EXPECT_TRUE(log.hasWarning({c.name, c.fault})) << c.name;
        // A sheet is taken whole or not at all: badrect.plist spoils only corner.png, yet the
        // valid full.png must not be added either.
        EXPECT_EQ(frames->count(), 0u) << c.name << ": a bad sheet adds nothing";
    }
    // A declared page size that is no size is reported; the page itself is used.
    for (const char* size : {"{nan,8}", "{1e30,8}", "{8,-inf}"}) {
        root.write("badsize.plist", variant("<key>size</key><string>{8,8}</string>",
                                            std::string("<key>size</key><string>") + size + "</string>"));
        testsupport::LogCapture log;
        EXPECT_TRUE(frames->addSpriteFramesWithFile("badsize.plist")) << size;
        // The warning has to quote the declared size as written and give the page's real one, 8x8.
        EXPECT_TRUE(log.hasWarning({"badsize.plist", "metadata \"size\"", size, "8x8"})) << size;
        // Empties the cache so that the next round adds its frames afresh.
        frames->removeSpriteFrames();
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(frames->addSpriteFramesWithFile("absent.plist"));
    EXPECT_TRUE(log.hasWarning({"absent.plist", "not found"}));
}

TEST_F(CachesTest, UnusedFramesGoAndComeBackWhenTheSheetIsAddedAgain) {
    TempRoot root;
    root.write("items.plist", kSheet);
    root.write("page.png", pagePNG());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("items.plist"));
    RefPtr<Sprite> shown = Sprite::createWithSpriteFrameName("full.png");
    // A plain pointer kept for comparing identity; it stays valid because the shown sprite holds
    // the frame.
    SpriteFrame* used = frames->findSpriteFrame("full.png");
    AutoreleasePool::shared().drain();
    // One call purges both caches. The sprite keeps full.png, which keeps the page, while
    // corner.png has no user and goes.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames->count(), 1u) << "only the frame a sprite shows stays";
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("page.png"), nullptr) << "its page stays too";
    ASSERT_TRUE(frames->addSpriteFramesWithFile("items.plist"));
    // Adding the sheet again restores corner.png beside the entry that survived.
    EXPECT_EQ(frames->count(), 2u);
    EXPECT_EQ(frames->findSpriteFrame("full.png"), used) << "the frame in use keeps its identity";
    // Unlike the purge, removal by sheet also drops frames in use from the cache; the sprite's own
    // reference keeps its frame alive.
    frames->removeSpriteFramesFromFile("items.plist");
    EXPECT_EQ(frames->count(), 0u);
    EXPECT_EQ(shown->displayFrame(), used) << "the sprite keeps its frame";
}
