// What the registry reader keeps its keys in: the table of channel keys by
// name (items that never move, names entered again, erased and entered
// afresh, past the index's growth and the items' pieces) and the bytes of a
// value (in place up to twelve, on the heap beyond, through copies and moves).
#include "channellist/viewer/nametable.h"
#include "channellist/viewer/valuebytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::u16string Name(int number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

TEST(NameTable, FindsEveryNameAgainAndKeepsItemsInPlace)
{
    cNameTable<int> table;
    constexpr int kNames = 5000; // several growths of the index, many pieces of items
    std::vector<int*> items;
    for (int i = 0; i < kNames; ++i) {
        int& item = table.Enter(Name(i));
        EXPECT_EQ(item, 0) << i;
        item = i + 1;
        items.push_back(&item);
    }
    EXPECT_EQ(table.Size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        int& item = table.Enter(Name(i));
        EXPECT_EQ(&item, items[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(item, i + 1) << i;
    }
    int visited = 0;
    table.ForEach([&visited](const std::u16string& name, int& item) {
        EXPECT_EQ(name, Name(visited)); // in the order first entered
        EXPECT_EQ(item, visited + 1);
        ++visited;
    });
    EXPECT_EQ(visited, kNames);
}

TEST(NameTable, AnErasedNameIsEnteredAfreshAndLeftOutMeanwhile)
{
    cNameTable<std::string> table;
    table.Enter(u"A") = "first";
    table.Enter(u"B") = "second";
    table.Erase(u"A");
    table.Erase(u"A"); // twice: no effect
    table.Erase(u"never entered");
    EXPECT_EQ(table.Size(), 1u);
    std::vector<std::u16string> names;
    table.ForEach([&names](const std::u16string& name, std::string&) { names.push_back(name); });
    EXPECT_EQ(names, std::vector<std::u16string>{u"B"});

    EXPECT_EQ(table.Enter(u"A"), "");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Enter(u"B"), "second");

    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Enter(u"B"), "");
}

TEST(ValueBytes, HoldTheirBytesThroughCopiesAndMoves)
{
    for (const std::size_t size : {0u, 1u, 11u, 12u, 13u, 100u}) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) {
            bytes += static_cast<char>(i % 3 == 0 ? '\0' : 'a' + i % 26); // zero bytes among them
        }
        const auto held = [](const cValueBytes& value) { return std::string(value.data(), value.size()); };
        const cValueBytes value(bytes);
        EXPECT_EQ(held(value), bytes) << size;

        cValueBytes copy(value);
        EXPECT_EQ(held(copy), bytes) << size;
        cValueBytes moved(std::move(copy));
        EXPECT_EQ(held(moved), bytes) << size;
        EXPECT_EQ(copy.size(), 0u) << size; // NOLINT(bugprone-use-after-move): a moved-from value is empty

        cValueBytes assigned(std::string(20, 'x'));
        assigned = value;
        EXPECT_EQ(held(assigned), bytes) << size;
        cValueBytes& self = assigned;
        assigned = self;
        EXPECT_EQ(held(assigned), bytes) << size;
        assigned = std::move(moved);
        EXPECT_EQ(held(assigned), bytes) << size;
        assigned = cValueBytes(std::string(5, 'y'));
        EXPECT_EQ(held(assigned), "yyyyy") << size;
    }
}

} // namespace
