/*
 * Tests control arrays, which gather existing controls as numbered members. An array takes over
 * each member's published events and raises its own handler with the member's index instead. The
 * tests cover adding members and refusing the wrong class, growing and shrinking by count, and
 * members or arrays being destroyed. They also cover handing events back on removal and moving
 * members to another parent. PendingArray loads an array whose member reference is not yet
 * resolved; a background worker, stopped in TearDown, keeps checking until the member exists.
 */
#include "widgets/arrays/ArrCtrl.h"

#include "platform/component/ComponentErrors.h"
#include "platform/component/TButton.h"
#include "widgets/arrays/EventSetThread.h"

#include "ArraysFixture.h"

#include <QMetaProperty>
#include <QTest>

#include <chrono>
#include <thread>
#include <vector>

namespace rowquill {
namespace {

using testing::ArraysFixture;

// One raised array event: the sender the handler received and the member index.
struct Raised {
    QObject* sender;
    int index;
};

class ControlArray : public ArraysFixture {
protected:
    std::vector<Raised> clicks;
    void listenToClicks() {
        // Until this runs the array has no OnClick, and member clicks reach no handler at all.
        ArSpeedButton1->OnClick = [this](QObject* s, int i) { clicks.push_back({s, i}); };
    }
    // Runs the UI thread's queue until `done` holds or two seconds have passed.
    template <class F> static bool waitFor(F done) {
        // Each qWait runs the event loop for 10 ms, so 200 rounds give about two seconds.
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(10);
        // The condition is checked once more, so one that becomes true during the last wait still
        // counts.
        return done();
    }
};

TEST_F(ControlArray, ClickingAMemberRaisesTheArrayEventWithItsIndex) {
    listenToClicks();
    QTest::mouseClick(Buttons[2], Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, Buttons[2]);
    EXPECT_EQ(clicks[0].index, 2);
    // With four members, index 4 and index -1 both fall outside and give nullptr.
    EXPECT_EQ(ArEdit1->Members(3), Edits[3]);
    EXPECT_EQ(ArEdit1->Members(4), nullptr);
    EXPECT_EQ(ArEdit1->Members(-1), nullptr);
    // An edit is no member of the button array, so its index is -1.
    EXPECT_EQ(ArSpeedButton1->IndexOfCntrl(Edits[0]), -1);
}

TEST_F(ControlArray, EveryPublishedEventOfAMemberIsTakenOver) {
    // Each event property of an edit must find its handler, whatever its parameter list.
    const QMetaObject* meta = Edits[0]->metaObject();
    int events = 0;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!IsEventProperty(p))
            continue;
        ++events;
        SCOPED_TRACE(p.name());
        // The handler is looked up as "E" plus the property name, and the member's property must
        // no longer hold the empty handler afterwards.
        EXPECT_TRUE(BindHandler(p, ArEdit1, QByteArray("E").append(p.name())).isValid());
        EXPECT_FALSE(p.read(Edits[0]) == NoHandler(p)) << "member event left alone";
    }
    // The edit publishes 18 event properties; adding or removing one on the edit class changes
    // this count.
    EXPECT_EQ(events, 18);
}

TEST_F(ControlArray, AMemberLosesItsOwnHandlerAndUnassignedArrayEventsSwallowIt) {
    int ownClicks = 0;
    TSpeedButton extra(form.get(), form.get());
    extra.OnClick = [&](QObject*) { ++ownClicks; };
    // The extra button becomes member 4, after the fixture's four, and loses the OnClick it was
    // given.
    ArSpeedButton1->AddCntrl(&extra);
    QTest::mouseClick(&extra, Qt::LeftButton);
    EXPECT_EQ(ownClicks, 0); // replaced, and the array has no OnClick: nothing at all
    listenToClicks();
    QTest::mouseClick(&extra, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 4);
    EXPECT_EQ(ownClicks, 0);
}

// OnKeyPress takes the key by reference: at index 1 an 'a' becomes 'b' and any 'x' becomes a null
// character, which the edit drops. So "axa" in member 1 leaves "bb", while member 0 keeps its 'a'.
TEST_F(ControlArray, VarArgumentsReachTheMemberAndKeysCarryTheIndex) {
    std::vector<int> entered;
    ArEdit1->OnEnter = [&](QObject*, int i) { entered.push_back(i); };
    ArEdit1->OnKeyPress = [](QObject*, int index, QChar& key) {
        if (index == 1 && key == QLatin1Char('a'))
            key = QLatin1Char('b'); // what the edit receives
        if (key == QLatin1Char('x'))
            key = QChar(); // dropped
    };
    form->activateWindow();
    Edits[1]->setFocus();
    // Key clicks need real focus; focus arrives through the event loop, so the test waits up to a
    // second for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edits[1]->hasFocus(); }, 1000));
    QTest::keyClicks(Edits[1], QStringLiteral("axa"));
    QTest::keyClicks(Edits[0], QStringLiteral("a"));
    EXPECT_EQ(Edits[1]->text(), QStringLiteral("bb"));
    EXPECT_EQ(Edits[0]->text(), QStringLiteral("a"));
    ASSERT_FALSE(entered.empty());
    // Setting focus on member 1 raises OnEnter with index 1 before any other entry.
    EXPECT_EQ(entered.front(), 1);
}

TEST_F(ControlArray, ChangeAndContextPopupNameTheirSenders) {
    std::vector<Raised> changes;
    ArEdit1->OnChange = [&](QObject* s, int i) { changes.push_back({s, i}); };
    QObject* popupSender = nullptr;
    int popupIndex = -1;
    // Setting handled tells the member the popup was dealt with.
    ArEdit1->OnContextPopup = [&](QObject* s, int i, QPoint, bool& handled) {
        popupSender = s;
        popupIndex = i;
        handled = true;
    };
    // OnChange names the member itself as sender, unlike the popup below.
    Edits[3]->setText(QStringLiteral("/usr/bin/editor"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sender, Edits[3]);
    EXPECT_EQ(changes[0].index, 3);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3),
                           Edits[2]->mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(Edits[2], &menu);
    EXPECT_EQ(popupSender, ArEdit1); // the array itself
    EXPECT_EQ(popupIndex, 2);
}

TEST_F(ControlArray, AddCntrlAcceptsRelatedClassesAndRefusesOthers) {
    TEdit plain(form.get(), form.get());
    EXPECT_EQ(ArEdit1->AddCntrl(&plain), 4); // TRetEdit descends from TEdit
    EXPECT_EQ(ArEdit1->NumOfArry(), 5);
    EXPECT_EQ(ArEdit1->Members(4), &plain);

    TButton button(form.get(), form.get());
    try {
        ArSpeedButton1->AddCntrl(&button);
        FAIL() << "a button was accepted";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TButton オブジェクトは受け入れられません"));
    }
    // A refused control leaves neither a member nor a collection item behind.
    EXPECT_EQ(ArSpeedButton1->NumOfArry(), 4);
    EXPECT_EQ(ArSpeedButton1->Collection().Count(), 4);
    int own = 0;
    button.OnClick = [&](QObject*) { ++own; };
    button.click();
    EXPECT_EQ(own, 1) << "a refused control keeps its events";
}

// Growing to seven creates three TRetEdit members, named from the array name plus the next free
// number. ArEdit1_6 is taken, so the names run 5, 7, 8. Each member sits 15 right and 30 down from
// the one before, starting from Edits[3] at (16, 24), which gives (31, 54), (46, 84) and (61,
// 114).
TEST_F(ControlArray, GrowingNamesAndPlacesNewMembersAndSkipsTakenNames) {
    TEdit taken(form.get(), form.get());
    taken.SetName(QStringLiteral("ArEdit1_6"));
    Edits[3]->move(16, 24);
    ArEdit1->SetNumOfArry(7);
    ASSERT_EQ(ArEdit1->NumOfArry(), 7);
    const char* names[] = {"ArEdit1_5", "ArEdit1_7", "ArEdit1_8"};
    QPoint at = Edits[3]->pos();
    for (int i = 4; i < 7; ++i) {
        SCOPED_TRACE(i);
        auto* member = qobject_cast<TRetEdit*>(ArEdit1->Members(i));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->Name(), QString::fromLatin1(names[i - 4]));
        EXPECT_EQ(member->parentWidget(), form.get());
        EXPECT_EQ(member->Owner(), form.get());
        at += QPoint(15, 30);
        EXPECT_EQ(member->pos(), at);
    }
    // A new member raises the array's events like the others.
    std::vector<int> changed;
    ArEdit1->OnChange = [&](QObject*, int i) { changed.push_back(i); };
    ArEdit1->Members(6)->setText(QStringLiteral("x"));
    EXPECT_EQ(changed, std::vector<int>{6});
}

TEST_F(ControlArray, GrowingStartsAgainAtTheEdgeOfTheParent) {
    Edits[3]->move(380, 200); // the next step would leave the 403 x 235 form
    ArEdit1->SetNumOfArry(5);
    ASSERT_NE(ArEdit1->Members(4), nullptr);
    // The new member restarts at (15, 30), one step from the parent's corner.
    EXPECT_EQ(ArEdit1->Members(4)->pos(), QPoint(15, 30));
}

TEST_F(ControlArray, GrowingAnEmptyArrayStartsBelowItsDesignPosition) {
    auto* array = new TArEdit(form.get());
    array->SetName(QStringLiteral("ArEdit2"));
    array->SetDesignPosition(40, 100);
    array->SetNumOfArry(1);
    ASSERT_NE(array->Members(0), nullptr);
    // With no members, the first one lands at (70, 100) from the design position (40, 100) and is
    // numbered 1.
    EXPECT_EQ(array->Members(0)->pos(), QPoint(40 + 15 + 15, 100 - 30 + 30));
    EXPECT_EQ(array->Members(0)->objectName(), QStringLiteral("ArEdit2_1"));
}

TEST_F(ControlArray, ShrinkingDestroysTheControlsBeyondTheNewCount) {
    // QPointer turns null when its object is destroyed, which shows that shrinking deleted the two
    // members rather than only dropping them.
    QPointer<TRetEdit> third = Edits[2], fourth = Edits[3];
    ArEdit1->SetNumOfArry(2);
    EXPECT_EQ(ArEdit1->NumOfArry(), 2);
    EXPECT_EQ(ArEdit1->Collection().Count(), 2);
    EXPECT_TRUE(third.isNull());
    EXPECT_TRUE(fourth.isNull());
    EXPECT_EQ(ArEdit1->Members(1), Edits[1]);
}

TEST_F(ControlArray, ADestroyedMemberLeavesAndTheLaterOnesMoveDown) {
    listenToClicks();
    // The destroyed member is removed at once, and members 2 and 3 become 1 and 2.
    delete Buttons[1];
    EXPECT_EQ(ArSpeedButton1->NumOfArry(), 3);
    EXPECT_EQ(ArSpeedButton1->Members(1), Buttons[2]);
    QTest::mouseClick(Buttons[3], Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 2);
}

// A plain widget (no component) that an array of plain widgets admits goes the same way.
TEST_F(ControlArray, ADestroyedPlainWidgetLeavesAndTheLaterOnesMoveDown) {
    // A TArCntrl admits plain QWidget members, and AddCntrl returns each member's index in turn.
    TArCntrl array(form.get());
    QWidget* plain[3];
    for (int i = 0; i < 3; ++i) {
        plain[i] = new QWidget(form.get());
        EXPECT_EQ(array.AddCntrl(plain[i]), i);
    }
    delete plain[1];
    EXPECT_EQ(array.NumOfArry(), 2);
    EXPECT_EQ(array.Collection().Count(), 2);
    EXPECT_EQ(array.Members(0), plain[0]);
    EXPECT_EQ(array.Members(1), plain[2]);
    EXPECT_EQ(array.IndexOfCntrl(plain[2]), 1);
    delete plain[0];
    EXPECT_EQ(array.NumOfArry(), 1);
    EXPECT_EQ(array.Members(0), plain[2]);
}

TEST_F(ControlArray, DeleteCntrlGivesTheMemberItsEventsBack) {
    // Both indexes are outside the four members, and neither call changes anything.
    ArSpeedButton1->DeleteCntrl(7); // out of range: nothing
    ArSpeedButton1->DeleteCntrl(-1);
    EXPECT_EQ(ArSpeedButton1->NumOfArry(), 4);
    listenToClicks();
    // Removing member 0 gives back its own event handling: a handler set afterwards fires, the
    // array's does not, and Buttons[1] becomes member 0.
    ArSpeedButton1->DeleteCntrl(0);
    int own = 0;
    Buttons[0]->OnClick = [&](QObject*) { ++own; };
    QTest::mouseClick(Buttons[0], Qt::LeftButton);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ArSpeedButton1->Members(0), Buttons[1]);
}

TEST_F(ControlArray, ADestroyedArrayLeavesItsMembersWorking) {
    delete ArSpeedButton1;
    // Cleared so no later code reaches the deleted array through the fixture.
    ArSpeedButton1 = nullptr;
    QTest::mouseClick(Buttons[0], Qt::LeftButton); // no handler pointing at a dead array
    int own = 0;
    Buttons[0]->OnClick = [&](QObject*) { ++own; };
    QTest::mouseClick(Buttons[0], Qt::LeftButton);
    EXPECT_EQ(own, 1);
}

TEST_F(ControlArray, ArryParentMovesTheMembersOntoTheNewParent) {
    auto* panel = new QWidget(form.get());
    ArSpeedButton1->SetArryParent(panel);
    EXPECT_EQ(ArSpeedButton1->ArryParent(), panel);
    for (TSpeedButton* b : Buttons)
        EXPECT_EQ(b->parentWidget(), panel);
    // After passing nullptr, ArryParent reports the form and the members go back onto it.
    ArSpeedButton1->SetArryParent(nullptr); // the owner
    EXPECT_EQ(ArSpeedButton1->ArryParent(), form.get());
    EXPECT_EQ(Buttons[0]->parentWidget(), form.get());
}

// Loading with a member reference that is not resolved yet.
class PendingArray : public ControlArray {
protected:
    void TearDown() override {
        // The worker is stopped before the base TearDown destroys the form with its arrays and
        // controls.
        StopEventThread();
        ControlArray::TearDown();
    }
    // Builds an array during loading with Buttons[0] as item 0 and an empty item 1, then sets the
    // count to stored. With stored at 2, item 1 is a member the array cannot take over yet, so
    // after Loaded the array is pending.
    TArSpeedButton* loadWithUnresolvedItem(int stored) {
        auto* array = new TArSpeedButton(form.get());
        array->SetName(QStringLiteral("ArSpeedButton2"));
        BeginLoading(array);
        array->AddCntrl(Buttons[0]);
        array->Collection().Add(); // reference to a control not created yet
        array->SetNumOfArry(stored);
        array->Loaded();
        return array;
    }
};

TEST_F(PendingArray, TheWorkerTakesOverOnceTheMemberExists) {
    TArSpeedButton* array = loadWithUnresolvedItem(2);
    EXPECT_TRUE(IsPendingArray(array));
    std::vector<int> indexes;
    array->OnClick = [&](QObject*, int i) { indexes.push_back(i); };
    QTest::qWait(30); // the worker keeps trying meanwhile
    EXPECT_TRUE(IsPendingArray(array));
    // Resolving item 1 is what lets the worker finish the array; the click then reports index 1.
    array->Collection().Items(1)->Cntrl = Buttons[3];
    ASSERT_TRUE(waitFor([&] { return !IsPendingArray(array); }));
    QTest::mouseClick(Buttons[3], Qt::LeftButton);
    EXPECT_EQ(indexes, std::vector<int>{1});
    // Once no array is pending, the worker thread ends by itself.
    EXPECT_TRUE(waitFor([] { return !EventThreadRunning(); })) << "worker ends with no work";
}

// With a count of 1, item 1 lies beyond the members, so resolving it never ends the pending state
// and the worker keeps running.
TEST_F(PendingArray, MoreItemsThanTheCountStayPendingAndADestroyedArrayLeaves) {
    TArSpeedButton* array = loadWithUnresolvedItem(1);
    array->Collection().Items(1)->Cntrl = Buttons[3]; // beyond NumOfArry: never set
    QTest::qWait(60);
    EXPECT_TRUE(IsPendingArray(array));
    EXPECT_TRUE(EventThreadRunning());
    // Deleting the array takes it off the pending list, and the worker then stops with nothing
    // left.
    delete array;
    EXPECT_FALSE(IsPendingArray(array));
    EXPECT_EQ(PendingArrayCount(), 0);
    EXPECT_TRUE(waitFor([] { return !EventThreadRunning(); }));
}

// StopEventThread must return even while the worker waits on a check that only the event loop
// would run.
TEST_F(PendingArray, StoppingWhileACheckIsQueuedDoesNotHang) {
    TArSpeedButton* array = loadWithUnresolvedItem(2);
    // No event loop runs here: the worker waits for its queued check until told to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    StopEventThread();
    EXPECT_FALSE(EventThreadRunning());
    EXPECT_TRUE(IsPendingArray(array)); // kept for a later worker
    QTest::qWait(20);                   // the cancelled check, if it runs, does nothing
    array->Collection().Items(1)->Cntrl = Buttons[2];
    // Re-adding the array, with item 1 now resolved, starts a new worker that finishes it.
    AddPendingArray(array);
    EXPECT_TRUE(waitFor([&] { return !IsPendingArray(array); }));
}

} // namespace
} // namespace rowquill
