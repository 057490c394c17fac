/*
 * Tests the linked list and its nodes through their public members. ListOf builds a list of
 * integers; Forward, Backward and ItemCount read it back along both chains and by position, so a
 * wrong link or count shows up as a difference. For walks, a Recorder is advised as the sink: it
 * logs what it is told and then lets a test's hook cancel, remove, replace or release things in
 * the middle of the walk.
 */
#include "Common/Components/Datastores/AutomationError.h"
#include "Common/Components/Datastores/clsLinkList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace orvale;

namespace {

using NodeRef = std::shared_ptr<clsLinkListNode>;

// An object value for nodes: tests compare its identity, change it through one reference and read
// it through another, or watch its lifetime with a weak pointer.
struct Payload : AutomationObject {
    int value = 0;
};

std::shared_ptr<clsLinkList> ListOf(const std::vector<int32_t>& values)
{
    auto list = clsLinkList::Create();
    for (int32_t v : values)
        list->Add(Variant(v));
    return list;
}

// Works only for a non-null node that holds an int32_t; std::get throws std::bad_variant_access
// for another kind.
int32_t ValueOf(const NodeRef& node)
{
    return std::get<int32_t>(node->Data().value());
}

std::vector<int32_t> Forward(const clsLinkList& list)
{
    std::vector<int32_t> out;
    // The cap of 100 ends the loop if wrong links form a ring, so a test fails on the comparison
    // instead of hanging. Lists compared this way must stay shorter than that.
    for (NodeRef n = list.StartNode(); n && out.size() < 100; n = n->NextNode)
        out.push_back(ValueOf(n));
    return out;
}

std::vector<int32_t> Backward(const clsLinkList& list)
{
    std::vector<int32_t> out;
    // Inserting at the front turns the walk from the end back into start-to-end order, so one
    // expected vector serves both directions.
    for (NodeRef n = list.EndNode(); n && out.size() < 100; n = n->PrevNode)
        out.insert(out.begin(), ValueOf(n));
    return out;
}

// The count as Item sees it: the last position that gives a node.
int32_t ItemCount(const clsLinkList& list)
{
    int16_t n = 0;
    // With three nodes, positions 0 to 2 give a node and 3 gives null, so the result is 3. Item
    // checks the position against mCount, which is why a wrong count is noticed even when the
    // links are right.
    while (list.Item(n))
        ++n;
    return n;
}

// Records the events of a walk; optional hooks act on each ListWalk.
struct Recorder : clsLinkListEvents {
    std::vector<int32_t> numbers;
    std::vector<int32_t> values;
    std::vector<int16_t> userData;
    int completes = 0;
    std::function<void(int32_t, NodeRef&, bool&)> onWalk;

    void ListWalk(int32_t iNodeNum, NodeRef& node, bool& Cancel, int16_t iUserData) override
    {
        numbers.push_back(iNodeNum);
        values.push_back(ValueOf(node));
        userData.push_back(iUserData);
        // The hook runs last because it may reset or replace node, which ValueOf has to read
        // first.
        if (onWalk)
            onWalk(iNodeNum, node, Cancel);
    }
    void ListWalkComplete(int16_t iUserData) override
    {
        ++completes;
        userData.push_back(iUserData);
    }
};

} // namespace

// Every insertion and removal, checked in both directions (so each link and
// both ends are right) and through Item (so the count is right).
TEST(LinkList, InsertAndUnlinkKeepTheChainConsistent)
{
    // The list is built from start, act changes it, and expected is its content afterward from
    // first to last.
    struct Case {
        const char* name;
        std::vector<int32_t> start;
        std::function<void(clsLinkList&)> act;
        std::vector<int32_t> expected;
    };
    // The repeated removals and the removal of a copy depend on IsLinkedIn: the neighbours do not
    // point back at such a node, so Remove returns before it touches a link or the count. Position
    // 5 matches neither enumerator and takes the same branch of Insert as lipBefore.
    const std::vector<Case> cases = {
        {"add to empty", {}, [](clsLinkList& l) { l.Add(Variant(7)); }, {7}},
        {"add goes last", {1, 2}, [](clsLinkList& l) { l.Add(Variant(3)); }, {1, 2, 3}},
        {"after start", {1, 3}, [](clsLinkList& l) { l.StartNode()->Insert(lipAfter, Variant(2)); }, {1, 2, 3}},
        {"after end", {1, 2}, [](clsLinkList& l) { l.EndNode()->Insert(lipAfter, Variant(3)); }, {1, 2, 3}},
        {"before start", {2, 3}, [](clsLinkList& l) { l.StartNode()->Insert(lipBefore, Variant(1)); }, {1, 2, 3}},
        {"before end", {1, 3}, [](clsLinkList& l) { l.EndNode()->Insert(lipBefore, Variant(2)); }, {1, 2, 3}},
        {"before middle", {1, 2, 4}, [](clsLinkList& l) { l.Item(2)->Insert(lipBefore, Variant(3)); }, {1, 2, 3, 4}},
        {"any other position is before", {2}, [](clsLinkList& l) { l.StartNode()->Insert(enLLInsertPos(5), Variant(1)); }, {1, 2}},
        {"on the only node, after", {1}, [](clsLinkList& l) { l.StartNode()->Insert(lipAfter, Variant(2)); }, {1, 2}},
        {"remove start", {1, 2, 3}, [](clsLinkList& l) { l.StartNode()->Remove(); }, {2, 3}},
        {"remove middle", {1, 2, 3}, [](clsLinkList& l) { l.Item(1)->Remove(); }, {1, 3}},
        {"remove end", {1, 2, 3}, [](clsLinkList& l) { l.EndNode()->Remove(); }, {1, 2}},
        {"remove the only node", {1}, [](clsLinkList& l) { l.StartNode()->Remove(); }, {}},
        {"remove twice", {1, 2, 3}, [](clsLinkList& l) { NodeRef n = l.Item(1); n->Remove(); n->Remove(); }, {1, 3}},
        {"remove a removed start", {1, 2}, [](clsLinkList& l) { NodeRef n = l.StartNode(); n->Remove(); n->Remove(); }, {2}},
        {"remove a copy", {1, 2, 3}, [](clsLinkList& l) { l.Item(1)->Copy()->Remove(); }, {1, 2, 3}},
        {"copy is not linked in", {1, 2}, [](clsLinkList& l) { l.StartNode()->Copy(); }, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = ListOf(c.start);
        c.act(*list);
        EXPECT_EQ(Forward(*list), c.expected);
        EXPECT_EQ(Backward(*list), c.expected);
        EXPECT_EQ(ItemCount(*list), int32_t(c.expected.size()));
        if (c.expected.empty()) {
            EXPECT_EQ(list->StartNode(), nullptr);
            EXPECT_EQ(list->EndNode(), nullptr);
        } else {
            // The outer links must be null because WalkList stops on a null neighbour and Unlink
            // takes one to mean an end of the list.
            EXPECT_EQ(list->StartNode()->PrevNode, nullptr);
            EXPECT_EQ(list->EndNode()->NextNode, nullptr);
        }
    }
}

TEST(LinkList, RemovedNodeKeepsItsOwnLinksAndValue)
{
    auto list = ListOf({1, 2, 3});
    // All three nodes are fetched before the removal; afterward Item(1) would give the node
    // holding 3.
    NodeRef first = list->StartNode(), middle = list->Item(1), last = list->EndNode();
    middle->Remove();
    // Unlink rewrites only the neighbours' links. WalkList relies on this when a handler removes
    // the current node, since it reads the next step from that node.
    EXPECT_EQ(middle->PrevNode, first);
    EXPECT_EQ(middle->NextNode, last);
    EXPECT_EQ(ValueOf(middle), 2);
    EXPECT_EQ(first->NextNode, last);
    EXPECT_EQ(last->PrevNode, first);
}

TEST(LinkList, CopyHasTheNeighboursValueAndList)
{
    auto list = ListOf({1, 2, 3});
    NodeRef middle = list->Item(1);
    auto payload = std::make_shared<Payload>();
    middle->SetData(payload);
    NodeRef copy = middle->Copy();
    EXPECT_NE(copy, middle);
    EXPECT_EQ(copy->PrevNode, middle->PrevNode);
    EXPECT_EQ(copy->NextNode, middle->NextNode);
    EXPECT_EQ(copy->Data().Object(), payload);
    // Same list: inserting next to the copy lands in it.
    copy->Insert(lipAfter, Variant(9));
    // The count goes from 3 to 4, and Item(2) finds the new node by stepping back once from the
    // end, whose PrevNode now names it.
    EXPECT_EQ(ItemCount(*list), 4);
}

TEST(LinkList, ItemFromEitherEndAndOutOfRange)
{
    struct Case {
        std::vector<int32_t> values;
        int16_t pos;
        int32_t expected;   // -1: nothing
    };
    // The positions cover both branches of Item. With four nodes, 4 > 2 * 1 sends position 1 from
    // the start, while 4 > 2 * 2 fails, so position 2 takes 4 - 1 - 2 = 1 step back from the end.
    // With five nodes, position 2 still goes from the start (5 > 4) and position 3 from the end.
    const std::vector<Case> cases = {
        {{10, 20, 30, 40}, 0, 10},  {{10, 20, 30, 40}, 1, 20},  {{10, 20, 30, 40}, 2, 30},
        {{10, 20, 30, 40}, 3, 40},  {{10, 20, 30, 40}, 4, -1},  {{10, 20, 30, 40}, -1, -1},
        {{10, 20, 30, 40, 50}, 2, 30}, {{10, 20, 30, 40, 50}, 3, 40}, {{10}, 0, 10},
        {{}, 0, -1},                {{}, -1, -1},               {{10, 20}, 32767, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.size() << " nodes, position " << c.pos);
        auto list = ListOf(c.values);
        NodeRef node = list->Item(c.pos);
        // The values in the table are all positive, which leaves a negative number free to mean a
        // null result.
        if (c.expected < 0) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(ValueOf(node), c.expected);
        }
    }
    auto list = ListOf({1, 2, 3, 4});
    EXPECT_EQ(list->Item(0), list->StartNode());
    EXPECT_EQ(list->Item(3), list->EndNode());
}

TEST(LinkList, DataHoldsObjectsByReferenceAndRefusesThemByLet)
{
    auto list = ListOf({1});
    NodeRef node = list->StartNode();

    auto payload = std::make_shared<Payload>();
    node->SetData(payload);
    auto back = std::dynamic_pointer_cast<Payload>(node->Data().Object());
    EXPECT_EQ(back, payload);
    // The change is made through the test's own pointer and must be visible through the node, as
    // both refer to one object.
    payload->value = 42;
    EXPECT_EQ(std::dynamic_pointer_cast<Payload>(node->Data().Object())->value, 42);

    // LetData looks at the new value only, so plain text may replace an object already held.
    node->LetData(Variant(u"text"));
    EXPECT_EQ(node->Data(), Variant(u"text"));

    // Variant(nullptr) holds an empty object reference, which still counts as an object, so it is
    // refused just like a real one.
    for (const Variant& object : {Variant(payload), Variant(nullptr)}) {
        try {
            node->LetData(object);
            ADD_FAILURE() << "Let with an object was accepted";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.Number(), 91);
            EXPECT_EQ(e.Source(), "clsLinkListNode.Data(Let)");
            EXPECT_EQ(e.Description(), "Object variable or With block variable not set");
        }
        // The check comes before the assignment, so a refused value leaves the old text in place.
        EXPECT_EQ(node->Data(), Variant(u"text"));
    }

    // Add and Insert store an object by reference too.
    list->Add(Variant(payload));
    EXPECT_EQ(list->EndNode()->Data().Object(), payload);
}

TEST(LinkList, WalksForwardAndBackwardNumberingFromOne)
{
    auto list = ListOf({1, 2, 3});
    // The list keeps only a weak reference to this recorder. The logs are cleared below by
    // assigning to the same object, which therefore stays advised.
    auto rec = std::make_shared<Recorder>();
    list->Advise(rec);

    list->WalkList(lwdForward, 5);
    EXPECT_EQ(rec->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rec->values, (std::vector<int32_t>{1, 2, 3}));
    // Three ListWalk events and one ListWalkComplete carry the user data, hence four entries.
    EXPECT_EQ(rec->userData, (std::vector<int16_t>{5, 5, 5, 5}));
    EXPECT_EQ(rec->completes, 1);

    *rec = Recorder();
    list->WalkList(lwdBackward, -2);
    // The number counts the nodes visited and not their positions, so it rises from 1 in a
    // backward walk too.
    EXPECT_EQ(rec->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rec->values, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(rec->completes, 1);

    *rec = Recorder();
    list->WalkList(enLLWalkDirection(7), 0);   // any other direction walks forward
    EXPECT_EQ(rec->values, (std::vector<int32_t>{1, 2, 3}));

    *rec = Recorder();
    auto empty = clsLinkList::Create();
    empty->Advise(rec);
    empty->WalkList(lwdForward, 9);
    // Without nodes there is no ListWalk, but ListWalkComplete is still raised, so 9 is logged
    // once.
    EXPECT_TRUE(rec->numbers.empty());
    EXPECT_EQ(rec->userData, (std::vector<int16_t>{9}));
}

TEST(LinkList, CancelledWalkStillCompletesOnce)
{
    auto list = ListOf({1, 2, 3});
    auto rec = std::make_shared<Recorder>();
    // Cancel is tested before the next node is announced: node 1 is logged, node 2 is not, and
    // control then reaches ListWalkComplete as after a full walk.
    rec->onWalk = [](int32_t, NodeRef&, bool& cancel) { cancel = true; };
    list->Advise(rec);
    list->WalkList(lwdForward, 0);
    EXPECT_EQ(rec->values, (std::vector<int32_t>{1}));
    EXPECT_EQ(rec->completes, 1);
}

TEST(LinkList, HandlerMayRemoveOrReplaceTheNode)
{
    // Removing every node as it is walked: the removed node still points at
    // its former neighbour, so the walk goes on there.
    for (enLLWalkDirection dir : {lwdForward, lwdBackward}) {
        auto list = ListOf({1, 2, 3, 4});
        auto rec = std::make_shared<Recorder>();
        rec->onWalk = [](int32_t, NodeRef& node, bool&) { node->Remove(); };
        list->Advise(rec);
        list->WalkList(dir, 0);
        EXPECT_EQ(rec->values.size(), 4u);
        EXPECT_EQ(rec->completes, 1);
        EXPECT_EQ(list->StartNode(), nullptr);
        EXPECT_EQ(list->EndNode(), nullptr);
    }

    // Replacing the node: the walk continues from the replacement's neighbour.
    auto list = ListOf({1, 2, 3, 4});
    auto rec = std::make_shared<Recorder>();
    NodeRef third = list->Item(2);
    rec->onWalk = [&](int32_t n, NodeRef& node, bool&) {
        if (n == 1)
            node = third;
    };
    list->Advise(rec);
    list->WalkList(lwdForward, 0);
    // Node 1 is logged before the hook swaps in the third node. The walk then steps from 3 to 4,
    // so 2 and 3 are never announced.
    EXPECT_EQ(rec->values, (std::vector<int32_t>{1, 4}));
}

TEST(LinkList, HandlerLeavingNothingEndsTheWalkWithAnError)
{
    auto list = ListOf({1, 2});
    auto rec = std::make_shared<Recorder>();
    rec->onWalk = [](int32_t, NodeRef& node, bool&) { node.reset(); };
    list->Advise(rec);
    try {
        list->WalkList(lwdForward, 0);
        ADD_FAILURE() << "walk went on";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), 91);
        EXPECT_EQ(e.Source(), "clsLinkList.WalkList");
    }
    // The error is raised right after the first event and leaves WalkList before ListWalkComplete,
    // so one node is logged and no completion.
    EXPECT_EQ(rec->values.size(), 1u);
    EXPECT_EQ(rec->completes, 0);
}

TEST(LinkList, SinksAreNotKeptAliveAndMayLeaveDuringAWalk)
{
    auto list = ListOf({1, 2});
    auto gone = std::make_shared<Recorder>();
    auto kept = std::make_shared<Recorder>();
    list->Advise(gone);
    list->Advise(kept);
    // Destroys a sink that is still advised; LiveSinks has to pass over it because its weak
    // pointer can no longer be locked.
    gone.reset();
    // The captures are by reference on purpose: a copy of kept stored in its own hook would make
    // the recorder own itself and never be freed.
    kept->onWalk = [&](int32_t, NodeRef&, bool&) { list->Unadvise(kept); };
    list->WalkList(lwdForward, 0);
    // The sinks are gathered anew for every event, so after leaving during node 1 the recorder
    // hears of neither node 2 nor the completion.
    EXPECT_EQ(kept->values, (std::vector<int32_t>{1}));
    EXPECT_EQ(kept->completes, 0);
}

TEST(LinkList, ReleasingTheListInsideAHandlerIsSafe)
{
    auto list = ListOf({1, 2, 3});
    auto rec = std::make_shared<Recorder>();
    rec->onWalk = [&](int32_t, NodeRef&, bool&) { list.reset(); };
    // The handler empties the variable list during the first event, so the calls go through a
    // plain pointer. WalkList's own shared reference keeps the object alive until it returns;
    // after that raw dangles and only the recorder may be examined.
    clsLinkList* raw = list.get();
    raw->Advise(rec);
    raw->WalkList(lwdForward, 0);
    EXPECT_EQ(rec->values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rec->completes, 1);
}

TEST(LinkList, EndOfTheListFreesNodesAndLeavesHeldOnesSingle)
{
    auto payload = std::make_shared<Payload>();
    std::weak_ptr<Payload> payloadAlive = payload;
    auto list = ListOf({1, 2, 3});
    list->Item(1)->SetData(payload);
    // From here the middle node is the payload's only owner, so the payload's end shows that this
    // node was freed.
    payload.reset();
    NodeRef held = list->StartNode();
    std::weak_ptr<clsLinkList> listAlive = list;

    list.reset();   // the node held does not keep its list alive
    EXPECT_TRUE(listAlive.expired());
    EXPECT_TRUE(payloadAlive.expired());
    // The list's destructor cleared this link; otherwise the held first node would keep the second
    // and third alive.
    EXPECT_EQ(held->NextNode, nullptr);
    EXPECT_EQ(held->PrevNode, nullptr);
    EXPECT_EQ(ValueOf(held), 1);

    held->Remove();   // not in any list: nothing happens
    try {
        held->Insert(lipAfter, Variant(5));
        ADD_FAILURE() << "insert without a list was accepted";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), 91);
        EXPECT_EQ(e.Source(), "clsLinkListNode.Insert");
    }
    // Insert raises its error before a node is made, so the held node's links are unchanged.
    EXPECT_EQ(held->NextNode, nullptr);
}

TEST(LinkList, LongListEndsWithoutDeepRecursion)
{
    auto list = clsLinkList::Create();
    for (int32_t i = 0; i < 300000; ++i)
        list->Add(Variant(i));
    // 32767 is the highest position Item can be asked for, as its parameter is an int16_t; the
    // nodes beyond it are out of its reach.
    EXPECT_EQ(ValueOf(list->Item(32767)), 32767);
    // If the nodes released one another through NextNode, destructor calls could nest 300000 deep
    // and exhaust the stack. The list's destructor detaches one node per loop pass instead, and
    // the test passes simply by getting past this line.
    list.reset();
}
