// The configuration text of the game builder, byte for byte.
#include "tools/gamebuilder/config_text.h"

#include <gtest/gtest.h>

namespace {

using gamebuilder::ConfigText;

TEST(ConfigText, SectionsAndLinesKeepTheirOrderWithCrLf)
{
    ConfigText config;
    // Set with the lower-case "system" lands in the existing [System] section instead of opening a
    // second one, so section names match ignoring case while the first spelling is kept.
    config.Set("System", "ProductID", "ABC").Add("PathMap", "*.png", "img/\\1.png").Set("system", "ScreenSizeW", "640");
    // Include writes its own [include] section holding the bare file name, placed after the
    // sections set before it.
    config.Include("extra.ini");
    EXPECT_EQ(config.Text(),
              "[System]\r\nProductID=ABC\r\nScreenSizeW=640\r\n"
              "[PathMap]\r\n*.png=img/\\1.png\r\n"
              "[include]\r\nextra.ini\r\n");
}

TEST(ConfigText, SetReplacesTheFirstLineOfTheKeyIgnoringCase)
{
    ConfigText config;
    // Of the two A lines, only the first is replaced; the second keeps b*, and Get reads the first
    // one's value.
    config.Add("Actors", "A", "a*").Add("Actors", "A", "b*").Set("actors", "a", "c*");
    EXPECT_EQ(config.Text(), "[Actors]\r\nA=c*\r\nA=b*\r\n");
    EXPECT_EQ(config.Get("ACTORS", "a"), "c*");
}

TEST(ConfigText, AddKeepsRepeatedKeys)
{
    ConfigText config;
    config.Add("PathMap", "*", "x/\\1").Add("PathMap", "*", "y/\\1");
    EXPECT_EQ(config.Text(), "[PathMap]\r\n*=x/\\1\r\n*=y/\\1\r\n");
}

TEST(ConfigText, LinesAsTheyStandAreNoKeys)
{
    ConfigText config;
    // Line stores text as given, so neither line counts as a key; the later Set therefore appends
    // a new ProductID=X line rather than replacing one.
    config.Line("System", "ProductID").Line("System", "; note");
    EXPECT_FALSE(config.Has("System", "ProductID"));
    EXPECT_EQ(config.Get("System", "ProductID"), "");
    config.Set("System", "ProductID", "X");
    EXPECT_TRUE(config.Has("System", "productid"));
    EXPECT_EQ(config.Text(), "[System]\r\nProductID\r\n; note\r\nProductID=X\r\n");
}

TEST(ConfigText, MergeSetsPairsAndAppendsOtherLines)
{
    ConfigText config;
    config.Set("System", "ProductID", "OLD").Set("Info", "Name", "N");
    // Lines before any section and under the empty [] header are dropped. The spaced, lower-case
    // header and key match System and ProductID, replacing OLD. The comment goes under System, and
    // include and Const follow Info in the order read.
    config.Merge("Lost=1\n[ system ]\nproductid = NEW\n; note\n[]\nalso=lost\n[include]\na=b.ini\n[Const]\nX=1\r\n");
    EXPECT_EQ(config.Text(),
              "[System]\r\nProductID=NEW\r\n; note\r\n"
              "[Info]\r\nName=N\r\n"
              "[include]\r\na=b.ini\r\n"
              "[Const]\r\nX=1\r\n");
}

}  // namespace
