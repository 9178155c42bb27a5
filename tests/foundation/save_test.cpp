/*
 * Tests cSave, a tree of named ints, strings and child nodes that it writes to and reads from a
 * cStream in a big-endian byte format. The helpers build fixtures by hand. Each node has three
 * counted sections in order: ints, strings, children. Every entry starts with a key prefixed by
 * one length byte, and a child entry then gives its byte length before its node. The tests cover
 * exact bytes, round trips through participant Serialize methods, children that join their parent
 * on destruction, and the limits both sides keep: counts below 4096, keys below 256 bytes, 64
 * levels, honoured child lengths, and failure at every truncation.
 */
#include "foundation/save.h"

#include "byte_compare.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Field builders for tree fixtures.
Bytes U32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
// String values are prefixed by this two-byte length.
Bytes U16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
// The length is cast to one byte, so the fixtures keep keys under 256 bytes.
Bytes Key(const std::string& k)  // length byte, then the key
{
    Bytes out = {uint8_t(k.size())};
    out.insert(out.end(), k.begin(), k.end());
    return out;
}
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// Three zero counts; its 12 bytes are the child length every empty child carries.
const Bytes kEmptyNode = Cat({U32(0), U32(0), U32(0)});

// Saves into a memory stream, checks that the result matches expectOk, then rewinds and copies out
// all that was written. The read is skipped when nothing was written.
Bytes Saved(cSave& root, bool expectOk = true)
{
    cStream stream;
    EXPECT_EQ(root.Save(stream), expectOk);
    Bytes out(stream.GetSize());
    EXPECT_TRUE(stream.Seek(cStream::kSeekStart, 0));
    if (!out.empty()) {
        EXPECT_TRUE(stream.Read(out.data(), static_cast<uint32_t>(out.size())));
    }
    return out;
}

// The bytes are taken by value, so the stream wraps a local copy that outlives Load.
bool LoadBytes(cSave& root, Bytes bytes)
{
    cStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return root.Load(stream);
}

TEST(Save, NodesHaveTheirByteFormat)
{
    const struct {
        std::string name;
        std::function<void(cSave&)> fill;
        Bytes bytes;
    } cases[] = {
        {"empty root", [](cSave&) {}, kEmptyNode},
        {"one int",
         [](cSave& s) {
             int32_t v = 1;
             s.SerializeInt("a", v);
         },
         Cat({U32(1), Key("a"), U32(1), /* strings */ U32(0), /* children */ U32(0)})},
        {"negative int",
         [](cSave& s) {
             int32_t v = -2;
             s.SerializeInt("n", v);
         },
         Cat({U32(1), Key("n"), {0xFF, 0xFF, 0xFF, 0xFE}, U32(0), U32(0)})},
        {"one string",
         [](cSave& s) {
             std::string v = "xy";
             s.SerializeString("s", v);
         },
         Cat({/* ints */ U32(0), U32(1), Key("s"), U16(2), {'x', 'y'}, /* children */ U32(0)})},
        {"one empty child", [](cSave& s) { cSave child("c", s); },
         Cat({U32(0), U32(0), U32(1), Key("c"), /* child length */ U32(12), kEmptyNode})},
        {"keys in unsigned byte order",
         [](cSave& s) {
             // Keys are added out of order but written in unsigned byte order: "" < "B" < "a" <
             // "ab" < "\x80". Each value is its key's length.
             for (std::string key : {"\x80", "ab", "a", "B", ""}) {
                 int32_t v = static_cast<int32_t>(key.size());
                 s.SerializeInt(key, v);
             }
         },
         Cat({U32(5), Key(""), U32(0), Key("B"), U32(1), Key("a"), U32(1), Key("ab"), U32(2), Key("\x80"), U32(1),
              U32(0), U32(0)})},
        {"nested children",
         [](cSave& s) {
             // Children end in reverse order, so inner joins outer before outer joins the root.
             // The 40 bytes of o are 4 (ints) + 4 + 2 ("e") + 2 (empty length) + 4 (children) + 2
             // ("i") + 4 (length) + 18. The 18 bytes of i are 4 + 2 + 4 + 4 + 4.
             cSave outer("o", s);
             std::string v = "";
             outer.SerializeString("e", v);
             cSave inner("i", outer);
             int32_t w = 0x01020304;
             inner.SerializeInt("w", w);
         },
         Cat({U32(0), U32(0), U32(1), Key("o"), U32(40),
              /* o */ U32(0), U32(1), Key("e"), U16(0), U32(1), Key("i"), U32(18),
              /* i */ U32(1), Key("w"), U32(0x01020304), U32(0), U32(0)})},
    };
    for (const auto& c : cases) {
        cSave root;
        c.fill(root);
        ExpectBytes(Saved(root), c.bytes, c.name);

        // The same bytes read back into a tree that writes them again.
        cSave loaded;
        EXPECT_TRUE(LoadBytes(loaded, c.bytes)) << c.name;
        EXPECT_TRUE(loaded.IsLoading()) << c.name;
        ExpectBytes(Saved(loaded), c.bytes, c.name + " read back");
    }
}

// A participant with a nested participant, exchanging its fields both ways.
struct Inner {
    int32_t count = 0;
    std::string label;
    // SerializeChild passes the child node's loading state, and the check requires the two to
    // agree.
    void Serialize(cSave& node, bool loading)
    {
        EXPECT_EQ(node.IsLoading(), loading);
        node.SerializeInt("Count", count);
        node.SerializeString("Label", label);
    }
};

struct Outer {
    int32_t level = 0;
    std::string title;
    Inner first, second;
    void Serialize(cSave& node, bool)
    {
        node.SerializeInt("Level", level);
        node.SerializeString("Title", title);
        node.SerializeChild("First", first);
        node.SerializeChild("Second", second);
    }
};

TEST(Save, NestedTreeRoundTripsThroughTheSerializeCalls)
{
    Outer saved;
    saved.level = -7;
    saved.title = "\x83\x5C\x83\x8B";  // Shift-JIS bytes pass unchanged
    saved.first = {42, "one"};
    // The 300-byte label needs more than one byte of length, and INT32_MIN checks that the sign
    // survives.
    saved.second = {INT32_MIN, std::string(300, 'q')};

    cSave root;
    root.SerializeChild("Game", saved);
    int32_t version = 3;
    root.SerializeInt("Version", version);
    cStream stream;
    ASSERT_TRUE(root.Save(stream));
    EXPECT_FALSE(root.IsLoading());

    ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 0));
    cSave loaded;
    ASSERT_TRUE(loaded.Load(stream));
    // Load consumes exactly the tree, with nothing left over.
    EXPECT_EQ(stream.GetRemaining(), 0u);
    Outer back;
    back.first.count = 99;  // replaced by the stored value
    loaded.SerializeChild("Game", back);
    EXPECT_EQ(back.level, saved.level);
    EXPECT_EQ(back.title, saved.title);
    EXPECT_EQ(back.first.count, 42);
    EXPECT_EQ(back.first.label, "one");
    EXPECT_EQ(back.second.count, INT32_MIN);
    EXPECT_EQ(back.second.label, saved.second.label);
    int32_t versionBack = 0;
    loaded.SerializeInt("Version", versionBack);
    EXPECT_EQ(versionBack, 3);

    // Names the tree lacks read as 0, "" and an empty node.
    int32_t missing = 5;
    std::string missingText = "x";
    loaded.SerializeInt("Nope", missing);
    // Ints and strings are kept apart, so the int "Version" does not satisfy a string read.
    loaded.SerializeString("Version", missingText);  // an int of that name is no string
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(missingText, "");
    Inner absent{8, "y"};
    loaded.SerializeChild("Absent", absent);
    EXPECT_EQ(absent.count, 0);
    EXPECT_EQ(absent.label, "");
    // Only the saved "Game" child is present.
    EXPECT_EQ(loaded.GetData().children.count("Absent"), 0u);  // a loading child adds nothing
    EXPECT_EQ(loaded.GetData().children.size(), 1u);
}

TEST(Save, SavingChildJoinsItsParentWhenItEnds)
{
    cSave root;
    {
        cSave child("C", root);
        int32_t v = 1;
        child.SerializeInt("v", v);
        // A child's entries reach the parent only when the child object is destroyed.
        EXPECT_TRUE(root.GetData().children.empty());
    }
    ASSERT_EQ(root.GetData().children.count("C"), 1u);
    EXPECT_EQ(root.GetData().children.at("C")->GetInt("v"), 1);
    {
        cSave again("C", root);  // replaces the earlier child whole
        std::string s = "t";
        again.SerializeString("s", s);
    }
    const cSave::cData& child = *root.GetData().children.at("C").Get();
    EXPECT_TRUE(child.ints.empty());
    EXPECT_EQ(child.GetString("s"), "t");

    // The settings dialog's snapshot: saved, then read back in memory.
    root.SetLoading(true);
    cSave reader("C", root);
    std::string s;
    reader.SerializeString("s", s);
    EXPECT_EQ(s, "t");
}

// Four digits, so that numeric order is byte order.
std::string Numbered(uint32_t i)
{
    char text[8];
    // "%04u" pads to four digits for values below 10000; text holds up to seven digits plus the
    // terminator.
    std::snprintf(text, sizeof text, "%04u", i);
    return text;
}

// A node with n well-formed entries of one kind (0 ints, 1 strings, 2 children).
Bytes NodeWithEntries(int kind, uint32_t n)
{
    Bytes out;
    for (int k = 0; k < 3; ++k) {
        Bytes count = U32(k == kind ? n : 0);
        out.insert(out.end(), count.begin(), count.end());
        for (uint32_t i = 0; k == kind && i < n; ++i) {
            Bytes entry = Key(Numbered(i));
            Bytes value = k == 0 ? U32(i) : k == 1 ? Cat({U16(1), {'v'}}) : Cat({U32(12), kEmptyNode});
            entry.insert(entry.end(), value.begin(), value.end());
            out.insert(out.end(), entry.begin(), entry.end());
        }
    }
    return out;
}

TEST(Save, ReaderRefusesCountsOf4096OrMore)
{
    for (int kind = 0; kind < 3; ++kind) {
        cSave root;
        // 4095 entries load in every section, and only the chosen section is filled, so the sum
        // equals that section's size.
        ASSERT_TRUE(LoadBytes(root, NodeWithEntries(kind, 4095))) << "kind " << kind;
        const cSave::cData& data = root.GetData();
        EXPECT_EQ(data.ints.size() + data.strings.size() + data.children.size(), 4095u) << "kind " << kind;
        EXPECT_FALSE(LoadBytes(root, NodeWithEntries(kind, 4096))) << "kind " << kind;
    }
    cSave root;
    // A huge count with no entries behind it fails.
    EXPECT_FALSE(LoadBytes(root, U32(0xFFFFFFFF)));

    cSave full;
    for (int i = 0; i < 4095; ++i) {
        int32_t v = i;
        full.SerializeInt(Numbered(i), v);
    }
    // The writer accepts 4095 ints and writes the same bytes the reader accepted.
    ExpectBytes(Saved(full), NodeWithEntries(0, 4095), "4095 ints written");
}

TEST(Save, WriterRefusesWhatTheReaderWouldNot)
{
    const struct {
        std::string name;
        std::function<void(cSave::cData&)> fill;
    } cases[] = {
        {"4096 ints", [](cSave::cData& d) { for (int i = 0; i < 4096; ++i) d.ints[std::to_string(i)] = i; }},
        {"4096 strings", [](cSave::cData& d) { for (int i = 0; i < 4096; ++i) d.strings[std::to_string(i)] = ""; }},
        {"4096 children in a child",
         [](cSave::cData& d) {
             smart_ptr<cSave::cData> child(new cSave::cData);
             for (int i = 0; i < 4096; ++i) child->children[std::to_string(i)] = smart_ptr<cSave::cData>(new cSave::cData);
             d.children["c"] = child;
         }},
        {"256-byte key", [](cSave::cData& d) { d.strings[std::string(256, 'k')] = "v"; }},
        {"65 levels",
         [](cSave::cData& d) {
             cSave::cData* node = &d;
             // The root is level 1, so this loop builds levels 2 through 65, one past the limit.
             for (int level = 2; level <= 65; ++level) {
                 smart_ptr<cSave::cData> child(new cSave::cData);
                 node->children["n"] = child;
                 node = child.Get();
             }
         }},
    };
    for (const auto& c : cases) {
        cSave root;
        c.fill(root.GetData());
        Saved(root, false);
    }

    // A destination that runs out of room fails too, keeping what fit.
    cSave root;
    int32_t v = 1;
    root.SerializeInt("a", v);
    // The 10 bytes of the int section fit in the 11-byte block; the 4-byte strings count that
    // follows does not. Only those first 10 bytes are compared.
    uint8_t block[11] = {};
    cStream small(block, sizeof block);
    EXPECT_FALSE(root.Save(small));
    ExpectBytes(Bytes(block, block + 10), Cat({U32(1), Key("a"), U32(1)}), "what fit");
}

TEST(Save, ReaderFollowsChildLengths)
{
    // Child "a" claims 20 bytes but its node uses 12; "b" starts after all 20.
    const Bytes padded = Cat({U32(0), U32(0), U32(2),
                              Key("a"), U32(20), kEmptyNode, {1, 1, 1, 1, 1, 1, 1, 1},
                              Key("b"), U32(18), /* b */ U32(1), Key("x"), U32(9), U32(0), U32(0)});
    cSave root;
    ASSERT_TRUE(LoadBytes(root, padded));
    const auto& children = root.GetData().children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(children.at("a")->ints.empty());
    EXPECT_EQ(children.at("b")->GetInt("x"), 9);

    // A node that needs more bytes than its child length fails, though the parent holds more.
    const Bytes overrun = Cat({U32(0), U32(0), U32(2), Key("a"), U32(4), kEmptyNode, Key("b"), U32(12), kEmptyNode});
    // A child length past the end of the stream fails before the child is read.
    const Bytes pastEnd = Cat({U32(0), U32(0), U32(1), Key("a"), U32(13), kEmptyNode});
    // In both cases the broken child "a" is not added to the root.
    for (const Bytes& bytes : {overrun, pastEnd}) {
        cSave bad;
        EXPECT_FALSE(LoadBytes(bad, bytes));
        EXPECT_TRUE(bad.GetData().children.empty());
    }
}

TEST(Save, FileStreamsCarryTreesAndTheirLimits)
{
    TempFolder folder;
    const std::string path = folder.Engine("tree");
    cSave root;
    Outer game;
    game.title = "file";
    game.second.count = 12;
    root.SerializeChild("G", game);
    {
        cStream out(cStream::kCreate, path.c_str());
        ASSERT_TRUE(root.Save(out));
        ASSERT_TRUE(out.Close());
    }
    {
        cStream in(cStream::kOpenRead, path.c_str());
        cSave loaded;
        ASSERT_TRUE(loaded.Load(in));
        ExpectBytes(Saved(loaded), Saved(root), "tree read from a file");
    }

    // A file may be sought past its end, so a child reaching beyond its length must be caught
    // by the reads themselves.
    const Bytes lastChildOverruns = Cat({U32(0), U32(0), U32(1), Key("a"), U32(4), kEmptyNode});
    {
        cStream out(cStream::kCreate, path.c_str());
        ASSERT_TRUE(out.Write(lastChildOverruns.data(), static_cast<uint32_t>(lastChildOverruns.size())));
        ASSERT_TRUE(out.Close());
    }
    cStream in(cStream::kOpenRead, path.c_str());
    cSave bad;
    EXPECT_FALSE(bad.Load(in));
}

TEST(Save, TruncatedTreeFailsAtEveryCut)
{
    cSave root;
    Outer game;
    game.level = 1;
    game.title = "t";
    game.first = {2, "f"};
    root.SerializeChild("G", game);
    std::string s = "str";
    root.SerializeString("S", s);
    const Bytes full = Saved(root);
    // Every shorter prefix fails, including the empty one at cut 0.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        cSave partial;
        EXPECT_FALSE(LoadBytes(partial, Bytes(full.begin(), full.begin() + cut))) << "cut at " << cut;
    }
}

TEST(Save, ReaderQuirksKeepTheirMeaning)
{
    const Bytes repeated = Cat({U32(2), Key("k"), U32(1), Key("k"), U32(2), U32(0), U32(0)});
    const Bytes nulInKey = Cat({U32(1), Key(std::string("ab\0c", 4)), U32(5), U32(0), U32(0)});
    cSave root;
    ASSERT_TRUE(LoadBytes(root, repeated));
    EXPECT_EQ(root.GetData().ints.size(), 1u);
    EXPECT_EQ(root.GetData().GetInt("k"), 2);  // the last of a repeated key wins
    // The loaded content replaces the ints read from the previous stream.
    ASSERT_TRUE(LoadBytes(root, nulInKey));    // replaces what the node held
    EXPECT_EQ(root.GetData().ints.size(), 1u);
    EXPECT_EQ(root.GetData().GetInt("ab"), 5);  // a key ends at its first NUL

    // A failed read keeps what was read before it.
    const Bytes broken = Cat({U32(1), Key("x"), U32(3), U32(1), Key("s")});
    ASSERT_FALSE(LoadBytes(root, broken));
    EXPECT_EQ(root.GetData().GetInt("x"), 3);
    // "ab" from the previous load is gone, so Load cleared the node before reading the new stream.
    EXPECT_EQ(root.GetData().GetInt("ab"), 0);
}

TEST(Save, LoadStopsRightAfterTheTree)
{
    Bytes file = Cat({{'H', 'D', 'R'}, U32(1), Key("a"), U32(7), U32(0), U32(0), {'t', 'a', 'i', 'l'}});
    cStream stream(file.data(), static_cast<uint32_t>(file.size()));
    // Load starts at the stream's current position, past the 3-byte header, and stops before the
    // 4-byte tail.
    ASSERT_TRUE(stream.Seek(cStream::kSeekStart, 3));
    cSave root;
    ASSERT_TRUE(root.Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 4u);
    EXPECT_EQ(root.GetData().GetInt("a"), 7);
}

TEST(Save, DepthIsCappedAt64Levels)
{
    // A chain of nodes, each the only child "n" of the one above; built inside out.
    auto chain = [](int levels) {
        Bytes node = kEmptyNode;
        for (int level = levels - 1; level >= 1; --level) {
            // Each level records the size of the node below it as its child length, and the loop
            // adds levels - 1 parents above the empty leaf.
            node = Cat({U32(0), U32(0), U32(1), Key("n"), U32(static_cast<uint32_t>(node.size())), node});
        }
        return node;
    };
    cSave deep;
    // 64 nodes, the root counted as level 1, load and save back to the same bytes; 65 fail.
    ASSERT_TRUE(LoadBytes(deep, chain(64)));
    EXPECT_EQ(Saved(deep), chain(64));
    cSave tooDeep;
    EXPECT_FALSE(LoadBytes(tooDeep, chain(65)));
}

}  // namespace
