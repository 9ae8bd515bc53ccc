/*
 * Loads hero records into the database component and checks lookup by id, including a repeated id
 * and one that is absent.
 */
#include <gtest/gtest.h>

#include "lobby/HeroesDatabase.h"
#include "platform/engine/App.h"
#include "tests/support/FieldSetter.h"

namespace {

TEST(HeroesDatabase, FirstRecordOfAnIdWinsAndUnknownIdsFindNothing) {
    App app(App::Options{});
    App::Scope scope(app);
    auto& database = app.GetScene().CreateObject("Skins").AddComponent<HeroesDatabase>();
    // The third record has no icon and an id of 0, so zero is a valid id, not a "not found" mark.
    SetField(database, "_heroes",
             {{{"_id", 1}, {"_icon", "first"}}, {{"_id", 1}, {"_icon", "second"}}, {{"_id", 0}}});
    ASSERT_NE(database.GetHeroData(1), nullptr);
    EXPECT_EQ(database.GetHeroData(1)->GetIcon(), "first");
    EXPECT_EQ(database.GetHeroData(0)->GetID(), 0);
    EXPECT_EQ(database.GetHeroData(9), nullptr);
}

}  // namespace
