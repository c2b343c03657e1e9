// The creature catalogue as the tools read it: the shipped file names every
// level-file number once per figure, and a number that only wraps into the
// range (2^32 + 1 read as an int is 1) names no creature.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "monsters/CreatureCatalogue.h"

namespace {

using engine::PlistValue;

PlistValue shippedTree() {
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/Resources/" + CreatureCatalogue::kFileName,
                     std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlistValue tree;
    std::string error;
    EXPECT_TRUE(engine::PropertyList::parse(text, tree, &error)) << error;
    return tree;
}

TEST(CreatureCatalogueFile, NamesEveryLevelFileNumber) {
    CreatureCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(CreatureCatalogue::parse(shippedTree(), catalogue, &error)) << error;
    for (int n = kFirstMonsterType; n <= kLastMonsterType; ++n) {
        const auto figures = catalogue.byType(static_cast<MonsterType>(n));
        EXPECT_EQ(figures.size(), n == MonsterTypeHuman ? 2u : 1u) << n;
    }
    ASSERT_NE(catalogue.byClass("Chrysalis"), nullptr);
    EXPECT_TRUE(catalogue.byClass("Chrysalis")->types.empty());
}

TEST(CreatureCatalogueFile, RefusesANumberThatOnlyWrapsIntoTheRange) {
    PlistValue tree = shippedTree();
    PlistValue types = PlistValue::makeArray();
    types.push(PlistValue::makeIntegerText("4294967297"));
    tree.mutableGet("kinds")->mutableAt(0)->set("types", types);
    CreatureCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(CreatureCatalogue::parse(tree, catalogue, &error));
    EXPECT_EQ(error, "kind 0 (zombie), \"types\": not a creature number (1 to 11)");
    EXPECT_TRUE(catalogue.empty());
}

}  // namespace
