// Transforms, rectangles and the brace-text parsers used by sheets and levels.
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(Geometry, ConcatAppliesRightThenLeftAndInverseUndoes) {
    // The rotation acts first: (1,0) turns to (0,1), and the translation takes it to (10,6). The
    // opposite order would give (11,5) and then (-5,11).
    AffineTransform t = AffineTransform::translation(10, 5).concat(AffineTransform::rotation(engine::degreesToRadians(90)));
    Vec2 p = t.apply(Vec2(1, 0));
    EXPECT_TRUE(p.fuzzyEquals(Vec2(10, 6))) << p.x << "," << p.y;
    EXPECT_TRUE(t.inverse().apply(p).fuzzyEquals(Vec2(1, 0)));
}

TEST(Geometry, RectIntersectionAndBounds) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), c(20, 20, 1, 1);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    // Rectangles that do not meet give a zero size; the origin of that result is not checked.
    EXPECT_EQ(a.intersection(c).size, engine::Size(0, 0));
    EXPECT_TRUE(a.intersectsRect(b));
    EXPECT_FALSE(a.intersectsRect(c));
    // A 4 by 2 rectangle turned by 90 degrees spans x from -2 to 0 and y from 0 to 4, so its
    // bounds swap width and height, up to rounding.
    Rect rotated = AffineTransform::rotation(engine::degreesToRadians(90)).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(rotated.size.width, 2, 1e-5);
    EXPECT_NEAR(rotated.size.height, 4, 1e-5);
}

TEST(Geometry, BraceParsers) {
    struct Case { const char* text; bool ok; } cases[] = {
        {"{{1,2},{3,4}}", true}, {"{ {1, 2}, {3 ,4} }", true}, {"{{1,2},{3}}", false},
        {"{{1,2},{3,4,5}}", false}, {"1,2,3,4", false}, {"{{1,2},{3,x}}", false}, {"", false}};
    for (const Case& c : cases) {
        Rect r;
        // Spaces are accepted, but a wrong count of numbers, missing braces or a letter is
        // refused. The output is compared just for texts that parse.
        EXPECT_EQ(engine::parseRect(c.text, r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r, Rect(1, 2, 3, 4)) << c.text;
        }
    }
    Vec2 v;
    EXPECT_TRUE(engine::parseVec2("{-1.5,2}", v));
    EXPECT_EQ(v, Vec2(-1.5f, 2));
}

TEST(Random, SeedRepeatsAndScriptComesFirst) {
    engine::Random::seed(42);
    std::uint32_t a = engine::Random::next(), b = engine::Random::next();
    engine::Random::seed(42);
    engine::Random::script({7, 8});
    EXPECT_EQ(engine::Random::next(), 7u);
    // A scripted value passes through below() too: 8 becomes 3, its remainder by 5. Afterwards the
    // seeded sequence starts at a, so scripted values do not use it up.
    EXPECT_EQ(engine::Random::below(5), 3u);
    EXPECT_EQ(engine::Random::next(), a);
    EXPECT_EQ(engine::Random::next(), b);
}
