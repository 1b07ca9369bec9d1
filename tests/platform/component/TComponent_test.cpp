/*
 * Tests component ownership and lifetime. Names must be identifiers and unique within one owner,
 * compared without regard to case. An owner deletes what it owns and notifies any component that
 * asked for free notification, and a listener destroyed earlier is not notified. It also checks
 * the loading state seen during Loaded, the design position packed into two 16-bit halves, and the
 * indices of collection items.
 */
#include "platform/component/TComponent.h"

#include "platform/component/ComponentErrors.h"
#include "platform/component/TCollection.h"
#include "platform/component/TEdit.h"
#include "platform/component/TForm.h"

#include "tests/QtTestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rowquill {
namespace {

// A component that records what it is told.
class Listener : public TComponent {
public:
    // Passes nullptr as the first constructor argument and `owner` as the owner; the class records
    // each notification and each Loaded call.
    explicit Listener(TComponent* owner) : TComponent(nullptr, owner) {}
    std::vector<std::pair<TComponent*, TOperation>> told;
    int loaded = 0;
    void Loaded() override {
        ++loaded;
        // Recorded so the test can show that the loading state is still set while Loaded runs.
        wasLoadingAtLoaded = IsLoading();
        TComponent::Loaded();
    }
    bool wasLoadingAtLoaded = false;

protected:
    void Notification(TComponent* c, TOperation op) override {
        told.emplace_back(c, op);
        TComponent::Notification(c, op);
    }
};

class Component : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

TEST_F(Component, NamesAreUniqueWithinTheOwnerAndMustBeIdentifiers) {
    TForm form;
    auto* a = new TEdit(&form, &form);
    auto* b = new TEdit(&form, &form);
    a->SetName(QStringLiteral("IniEdit"));
    EXPECT_EQ(a->objectName(), QStringLiteral("IniEdit"));
    // Each name is refused: a duplicate, the same name in other case, a leading digit, and a
    // space. The name stays empty after each throw.
    for (const char* refused : {"IniEdit", "iniedit", "1Edit", "Ini Edit"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(b->SetName(QString::fromLatin1(refused)), EComponentError);
        EXPECT_TRUE(b->Name().isEmpty());
    }
    a->SetName(QStringLiteral("IniEdit")); // its own name again is no conflict
    b->SetName(QStringLiteral("IEEdit"));
    // The lowercase search finds "IEEdit", so lookup by name ignores case.
    EXPECT_EQ(form.FindComponent(QStringLiteral("ieedit")), b);
    TForm other; // another owner may use the same name
    TEdit c(&other, &other);
    EXPECT_NO_THROW(c.SetName(QStringLiteral("IniEdit")));
}

TEST_F(Component, OwnerDestroysWhatItOwnsAndFreeNotificationGoesBothWays) {
    auto form = std::make_unique<TForm>();
    // The edit has an owner but no Qt parent, so only ownership can delete it; the QPointer
    // becomes null once it is destroyed.
    QPointer<TEdit> edit = new TEdit(form.get(), nullptr); // owned, but not a Qt child
    Listener watcher(nullptr);
    watcher.FreeNotification(edit);
    {
        Listener early(nullptr);
        // This listener is destroyed before the form. Its registration must end with it, or the
        // edit's removal would notify a dead object.
        early.FreeNotification(edit); // goes first: must not be told later
    }
    form.reset();
    EXPECT_TRUE(edit.isNull());
    ASSERT_EQ(watcher.told.size(), 1u);
    EXPECT_EQ(watcher.told[0].second, TOperation::opRemove);
}

TEST_F(Component, FinishLoadingCallsLoadedOnceWithTheStateStillSet) {
    TForm form;
    auto* a = new Listener(&form);
    auto* b = new Listener(&form);
    // Loading is set on the form and on everything it owns; FinishLoading calls each Loaded once
    // while the state is still set, then clears it.
    BeginLoading(&form);
    EXPECT_TRUE(a->IsLoading() && b->IsLoading() && form.IsLoading());
    FinishLoading(&form);
    for (Listener* l : {a, b}) {
        EXPECT_EQ(l->loaded, 1);
        EXPECT_TRUE(l->wasLoadingAtLoaded);
        EXPECT_FALSE(l->IsLoading());
    }
    EXPECT_FALSE(form.IsLoading());
}

TEST_F(Component, DesignPositionIsTwoSixteenBitHalves) {
    Listener c(nullptr);
    // -8 reads back as -8, so each half holds a signed 16-bit value.
    c.SetDesignPosition(40, -8);
    EXPECT_EQ(c.DesignLeft(), 40);
    EXPECT_EQ(c.DesignTop(), -8);
    // The low half is the left position and the high half the top.
    c.DesignInfo = static_cast<std::int32_t>(0x00C80064); // top 200, left 100
    EXPECT_EQ(c.DesignLeft(), 100);
    EXPECT_EQ(c.DesignTop(), 200);
}

TEST(Collection, ItemsKnowTheirIndexAndDeletingOutsideTheRangeDoesNothing) {
    TCollection list([](TCollection* c) { return std::make_unique<TCollectionItem>(c); });
    TCollectionItem* a = list.Add();
    TCollectionItem* b = list.Add();
    TCollectionItem* c = list.Add();
    // Indices outside 0..2 are ignored; deleting index 0 then moves b and c down by one, and a is
    // no longer found.
    list.Delete(5);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 3);
    list.Delete(0);
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(list.IndexOf(a), -1);
    EXPECT_THROW(list.Items(2), std::out_of_range);
}

} // namespace
} // namespace rowquill
