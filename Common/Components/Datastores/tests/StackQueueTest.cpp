/*
 * Checks a bounded stack and a bounded queue through their public members: error numbers and
 * texts, order of values, resizing, and how long stored objects live. Fill pushes 1, 2, 3 and so
 * on, so a popped number tells when it went in. ErrorOf turns a raised AutomationError into a
 * plain record and fails the test when nothing is raised, which is why several callers ignore its
 * result. Each test builds its own containers, so the tests share no state and can run in any
 * order.
 */
#include "Common/Components/Datastores/AutomationError.h"
#include "Common/Components/Datastores/clsQueue.h"
#include "Common/Components/Datastores/clsStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace orvale;

namespace {

struct Payload : AutomationObject {};

// std::get throws when the Variant holds another type, so a value that came back with its type
// changed fails the test instead of being converted.
int32_t IntOf(const Variant& v)
{
    return std::get<int32_t>(v.value());
}

struct Raised {
    int32_t number;
    std::string source;
    std::string description;
};

// The error an action raises; a failure when it raises none.
Raised ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AutomationError& e) {
        return {e.Number(), e.Source(), e.Description()};
    }
    ADD_FAILURE() << "no error raised";
    return {0, "", ""};
}

// Ten is the starting size, so Fill(s, 11) stores 1 to 10 and raises on the eleventh Push.
void Fill(clsStack& s, int n) { for (int i = 1; i <= n; ++i) s.Push(Variant(int32_t(i))); }
void Fill(clsQueue& q, int n) { for (int i = 1; i <= n; ++i) q.Push(Variant(int32_t(i))); }

} // namespace

TEST(StackQueue, ErrorNumbersSourcesAndTexts)
{
    // Both ends named in the range texts are themselves refused: 0 and 2147483647 raise, while 1
    // and 2147483646 are accepted in a later test.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::string stackRange = "The stack size must be between 0 and 2147483647";
    const std::string queueRange = "The queue size must be between 0 and 2147483647";
    struct Case {
        const char* name;
        std::function<void()> action;
        int32_t number;
        const char* source;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"stack pop when new", [] { clsStack().Pop(); }, -2147221503, "clsStack.Pop", "The Stack is Empty"},
        {"stack eleventh push", [] { clsStack s; Fill(s, 11); }, -2147221501, "clsStack.Push", "The Stack is full"},
        {"stack size 0", [] { clsStack().LetStackSize(0); }, -2147221502, "clsStack.StackSize(Let)", stackRange},
        {"stack size -1", [] { clsStack().LetStackSize(-1); }, -2147221502, "clsStack.StackSize(Let)", stackRange},
        {"stack size max", [] { clsStack().LetStackSize(kMax); }, -2147221502, "clsStack.StackSize(Let)", stackRange},
        {"queue pop when new", [] { clsQueue().Pop(); }, -2147221503, "clsQueue.Pop", "The Queue is Empty"},
        {"queue eleventh push", [] { clsQueue q; Fill(q, 11); }, -2147221501, "clsQueue.Push", "The Queue is full"},
        {"queue size 0", [] { clsQueue().LetQueueSize(0); }, -2147221502, "clsQueue.QueueSize(Let)", queueRange},
        {"queue size min", [] { clsQueue().LetQueueSize(std::numeric_limits<int32_t>::min()); }, -2147221502,
         "clsQueue.QueueSize(Let)", queueRange},
        {"queue size max", [] { clsQueue().LetQueueSize(kMax); }, -2147221502, "clsQueue.QueueSize(Let)", queueRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Raised e = ErrorOf(c.action);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.source, c.source);
        EXPECT_EQ(e.description, c.description);
    }
    // vbObjectError is -2147221504, so adding 1 and 3 gives the -2147221503 and -2147221501
    // expected in the table.
    EXPECT_EQ(seNothingToPop, vbObjectError + 1);
    EXPECT_EQ(qeQueueFull, vbObjectError + 3);
}

TEST(StackQueue, RefusalsLeaveTheObjectAsItWas)
{
    clsStack s;
    Fill(s, 10);
    ErrorOf([&] { s.Push(Variant(99)); });
    ErrorOf([&] { s.LetStackSize(0); });
    EXPECT_EQ(s.StackSize(), 10);
    // A 10 here shows that the refused 99 neither replaced the top value nor moved the top.
    EXPECT_EQ(IntOf(s.Pop()), 10);

    clsQueue q;
    Fill(q, 10);
    ErrorOf([&] { q.Push(Variant(99)); });
    ErrorOf([&] { q.LetQueueSize(-5); });
    EXPECT_EQ(q.QueueSize(), 10);
    EXPECT_EQ(q.ItemCount(), 10);
    EXPECT_EQ(IntOf(q.Pop()), 1);
}

TEST(StackQueue, StackIsLastInFirstOutQueueFirstInFirstOut)
{
    clsStack s;
    clsQueue q;
    EXPECT_EQ(s.StackSize(), 10);
    EXPECT_EQ(q.QueueSize(), 10);
    Fill(s, 3);
    Fill(q, 3);
    std::vector<int32_t> fromStack, fromQueue;
    for (int i = 0; i < 3; ++i) {
        fromStack.push_back(IntOf(s.Pop()));
        fromQueue.push_back(IntOf(q.Pop()));
    }
    EXPECT_EQ(fromStack, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(fromQueue, (std::vector<int32_t>{1, 2, 3}));
    ErrorOf([&] { s.Pop(); });
    ErrorOf([&] { q.Pop(); });
}

TEST(StackQueue, QueueWrapsAroundInOrder)
{
    clsQueue q;
    Fill(q, 10);
    for (int32_t want = 1; want <= 4; ++want)
        EXPECT_EQ(IntOf(q.Pop()), want);
    for (int32_t v = 11; v <= 14; ++v)
        q.Push(Variant(v));   // slots 0 to 3
    // Six old values and four new ones fill the ten slots again, so this Push must raise although
    // four values were popped.
    ErrorOf([&] { q.Push(Variant(99)); });
    std::vector<int32_t> out;
    while (!q.IsEmpty())
        out.push_back(IntOf(q.Pop()));
    EXPECT_EQ(out, (std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(StackQueue, IsEmptyExactlyWhenItemCountIsZero)
{
    clsQueue q;
    // Seven values a round do not divide into ten slots: with positions that carry on, the rounds
    // start at slots 0, 7 and 4, so the later two run past the last slot.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(q.IsEmpty());
        EXPECT_EQ(q.ItemCount(), 0);
        Fill(q, 7);
        EXPECT_FALSE(q.IsEmpty());
        EXPECT_EQ(q.ItemCount(), 7);
        for (int i = 0; i < 7; ++i)
            q.Pop();
    }
}

TEST(StackQueue, SizeBoundsAreAcceptedWithoutTakingTheMemory)
{
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max() - 1;
    clsStack s;
    clsQueue q;
    for (int32_t n : {1, kLargest}) {
        s.LetStackSize(n);
        q.LetQueueSize(n);
        EXPECT_EQ(s.StackSize(), n);
        EXPECT_EQ(q.QueueSize(), n);
    }
    // Both now allow 2147483646 values yet hold only three, and the order must be the same as at
    // the usual size.
    Fill(s, 3);
    Fill(q, 3);
    EXPECT_EQ(IntOf(s.Pop()), 3);
    EXPECT_EQ(IntOf(q.Pop()), 1);
}

TEST(StackQueue, EnlargingAFullStackKeepsValuesAndTop)
{
    clsStack s;
    Fill(s, 10);
    s.LetStackSize(12);
    s.Push(Variant(11));
    s.Push(Variant(12));
    ErrorOf([&] { s.Push(Variant(13)); });
    for (int32_t want = 12; want >= 1; --want)
        EXPECT_EQ(IntOf(s.Pop()), want);
}

// Shrinking below the values held: nothing is read or written outside the
// slots (AddressSanitizer watches), and what is left behaves as a full stack.
TEST(StackQueue, ShrinkingAStackBelowItsValues)
{
    clsStack s;
    Fill(s, 5);
    // Of 1 to 5 the lowest two stay and the top moves down to 2, so the stack is full at once.
    s.LetStackSize(2);
    ErrorOf([&] { s.Push(Variant(6)); });
    EXPECT_EQ(IntOf(s.Pop()), 2);
    s.Push(Variant(7));
    EXPECT_EQ(IntOf(s.Pop()), 7);
    EXPECT_EQ(IntOf(s.Pop()), 1);
    EXPECT_EQ(ErrorOf([&] { s.Pop(); }).number, seNothingToPop);
}

TEST(StackQueue, ResizingAWrappedQueueKeepsTheOrder)
{
    // Values wrap past the last slot (read at 4, write at 4): enlarging must
    // not let the next Push overwrite a value not yet popped.
    clsQueue q;
    Fill(q, 10);
    for (int i = 0; i < 4; ++i)
        q.Pop();
    for (int32_t v = 11; v <= 14; ++v)
        q.Push(Variant(v));
    q.LetQueueSize(20);
    // Ten values, 5 to 14, are still held, so exactly ten more fit in 20 slots before 99 is
    // refused.
    for (int32_t v = 15; v <= 24; ++v)
        q.Push(Variant(v));
    ErrorOf([&] { q.Push(Variant(99)); });
    for (int32_t want = 5; want <= 24; ++want)
        EXPECT_EQ(IntOf(q.Pop()), want);
    EXPECT_TRUE(q.IsEmpty());

    // Shrinking below the count keeps the values that come out first.
    Fill(q, 6);
    q.Pop();
    // Five values, 2 to 6, are held here; a size of 3 keeps 2, 3 and 4 and drops 5 and 6.
    q.LetQueueSize(3);
    EXPECT_EQ(q.ItemCount(), 3);
    ErrorOf([&] { q.Push(Variant(99)); });
    std::vector<int32_t> out;
    while (!q.IsEmpty())
        out.push_back(IntOf(q.Pop()));
    EXPECT_EQ(out, (std::vector<int32_t>{2, 3, 4}));
    q.Push(Variant(8));
    EXPECT_EQ(IntOf(q.Pop()), 8);
}

TEST(StackQueue, ObjectsComeBackThemselvesAndPoppedSlotsHoldThem)
{
    auto first = std::make_shared<Payload>();
    std::weak_ptr<Payload> firstAlive = first;
    clsStack s;
    clsQueue q;
    s.Push(Variant(first));
    q.Push(Variant(first));
    // From here the two containers are the only owners, and the weak pointer watches without
    // keeping the object alive.
    first.reset();
    EXPECT_EQ(s.Pop().Object(), firstAlive.lock());
    EXPECT_EQ(q.Pop().Object(), firstAlive.lock());

    // The popped slots still hold the object until a Push overwrites them.
    EXPECT_FALSE(firstAlive.expired());
    s.Push(Variant(1));
    EXPECT_FALSE(firstAlive.expired());   // the queue's slot 0 still has it
    // The first Push used slot 0, so these go to slots 1 to 9 and the tenth reaches slot 0; nine
    // rounds would leave the object alive.
    for (int i = 0; i < 10; ++i) {        // the queue comes round to slot 0 again
        q.Push(Variant(int32_t(i)));
        q.Pop();
    }
    EXPECT_TRUE(firstAlive.expired());

    // Values still held are released when the object ends.
    auto second = std::make_shared<Payload>();
    std::weak_ptr<Payload> secondAlive = second;
    {
        clsQueue ending;
        ending.Push(Variant(second));
        // The queue must be the sole owner before the block ends, or the object would outlive the
        // block whatever the queue did.
        second.reset();
    }
    EXPECT_TRUE(secondAlive.expired());
}
