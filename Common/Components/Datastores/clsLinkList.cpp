#include "Common/Components/Datastores/clsLinkList.h"

#include "Common/Components/Datastores/RuntimeErrors.h"

#include <algorithm>
#include <limits>
#include <new>

namespace orvale {

clsLinkListEvents::~clsLinkListEvents() = default;

std::shared_ptr<clsLinkList> clsLinkList::Create()
{
    return std::make_shared<clsLinkList>(Key());
}

clsLinkList::clsLinkList(Key) {}

// Unlinks the nodes from the end backward, one at a time, so that no node keeps
// another alive and a long list is released without deep recursion.  Nodes a
// client still holds stay valid as single nodes with their values.
clsLinkList::~clsLinkList()
{
    mStart.reset();
    while (mEnd) {
        NodeRef prev = mEnd->PrevNode;
        mEnd->PrevNode.reset();
        if (prev)
            prev->NextNode.reset();
        mEnd = std::move(prev);
    }
}

void clsLinkList::Add(const Variant& vData)
{
    InsertBetween(vData, mEnd, nullptr, "clsLinkList.Add");
}

void clsLinkList::InsertBetween(const Variant& value, NodeRef prev, NodeRef next, const char* source)
{
    NodeRef node;
    try {
        node = std::make_shared<clsLinkListNode>(clsLinkListNode::Key());
        node->mData = value;
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory(source);   // nothing linked yet
    }
    node->mList = weak_from_this();
    ++mCount;

    // prev and next are used as they come: the caller names the neighbours.
    if (!prev && !next) {
        mStart = node;
        mEnd = node;
    } else if (!prev) {
        next->PrevNode = node;
        node->NextNode = next;
        mStart = node;
    } else if (!next) {
        prev->NextNode = node;
        node->PrevNode = prev;
        mEnd = node;
    } else {
        prev->NextNode = node;
        node->NextNode = next;
        next->PrevNode = node;
        node->PrevNode = prev;
    }
}

void clsLinkList::Unlink(const NodeRef& node)
{
    if (!node->PrevNode) {
        if (node->NextNode)
            node->NextNode->PrevNode.reset();
        else
            mEnd.reset();
        mStart = node->NextNode;
    } else if (!node->NextNode) {
        node->PrevNode->NextNode.reset();
        mEnd = node->PrevNode;
    } else {
        node->NextNode->PrevNode = node->PrevNode;
        node->PrevNode->NextNode = node->NextNode;
    }
    --mCount;
}

bool clsLinkList::IsLinkedIn(const clsLinkListNode& node) const
{
    const bool fromBefore = node.PrevNode ? node.PrevNode->NextNode.get() == &node : mStart.get() == &node;
    const bool fromAfter = node.NextNode ? node.NextNode->PrevNode.get() == &node : mEnd.get() == &node;
    return fromBefore && fromAfter;
}

void clsLinkList::WalkList(enLLWalkDirection Direction, int16_t iUserData)
{
    static constexpr char kSource[] = "clsLinkList.WalkList";
    // A handler may let go of the last client reference: stay alive until done.
    std::shared_ptr<clsLinkList> keepAlive = shared_from_this();
    const bool backward = Direction == lwdBackward;
    NodeRef current = backward ? mEnd : mStart;
    int32_t number = 0;
    bool cancel = false;
    while (current && !cancel) {
        if (number == std::numeric_limits<int32_t>::max())
            datastores::RaiseOverflow(kSource);   // a list rewired into a ring
        ++number;
        RaiseListWalk(number, current, cancel, iUserData);
        if (!current)
            datastores::RaiseObjectNotSet(kSource);
        current = backward ? current->PrevNode : current->NextNode;
    }
    RaiseListWalkComplete(iUserData);
}

std::shared_ptr<clsLinkListNode> clsLinkList::Item(int16_t iPos) const
{
    if (iPos < 0 || iPos >= mCount)
        return nullptr;
    NodeRef node;
    if (mCount > 2 * int32_t(iPos)) {   // count / 2 > iPos: nearer the start
        node = mStart;
        for (int32_t step = 0; step < iPos && node; ++step)
            node = node->NextNode;
    } else {
        node = mEnd;
        for (int32_t step = 0; step < mCount - 1 - iPos && node; ++step)
            node = node->PrevNode;
    }
    return node;
}

void clsLinkList::Advise(const std::shared_ptr<clsLinkListEvents>& sink)
{
    if (!sink)
        return;
    std::erase_if(mSinks, [](const std::weak_ptr<clsLinkListEvents>& s) { return s.expired(); });
    mSinks.push_back(sink);
}

void clsLinkList::Unadvise(const std::shared_ptr<clsLinkListEvents>& sink)
{
    std::erase_if(mSinks, [&](const std::weak_ptr<clsLinkListEvents>& s) {
        std::shared_ptr<clsLinkListEvents> live = s.lock();
        return !live || live == sink;
    });
}

// The sinks as they stand when an event is raised; a handler may advise or
// unadvise without disturbing the round in progress.
std::vector<std::shared_ptr<clsLinkListEvents>> clsLinkList::LiveSinks()
{
    std::vector<std::shared_ptr<clsLinkListEvents>> live;
    live.reserve(mSinks.size());
    for (const auto& s : mSinks)
        if (auto sink = s.lock())
            live.push_back(std::move(sink));
    return live;
}

void clsLinkList::RaiseListWalk(int32_t number, NodeRef& node, bool& cancel, int16_t userData)
{
    for (const auto& sink : LiveSinks())
        sink->ListWalk(number, node, cancel, userData);
}

void clsLinkList::RaiseListWalkComplete(int16_t userData)
{
    for (const auto& sink : LiveSinks())
        sink->ListWalkComplete(userData);
}

} // namespace orvale
