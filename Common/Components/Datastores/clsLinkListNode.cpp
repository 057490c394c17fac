#include "Common/Components/Datastores/clsLinkListNode.h"

#include "Common/Components/Datastores/RuntimeErrors.h"
#include "Common/Components/Datastores/clsLinkList.h"

#include <new>
#include <utility>

namespace orvale {

clsLinkListNode::clsLinkListNode(Key) {}

clsLinkListNode::~clsLinkListNode() = default;

Variant clsLinkListNode::Data() const
{
    return mData;
}

void clsLinkListNode::LetData(const Variant& value)
{
    static constexpr char kSource[] = "clsLinkListNode.Data(Let)";
    if (value.IsObject())
        datastores::RaiseObjectNotSet(kSource);
    try {
        mData = value;
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory(kSource);
    }
}

void clsLinkListNode::SetData(ObjectRef object)
{
    mData = Variant(std::move(object));
}

void clsLinkListNode::Insert(enLLInsertPos Position, const Variant& vData)
{
    static constexpr char kSource[] = "clsLinkListNode.Insert";
    // A node whose list has ended has no list left to receive the new node.
    std::shared_ptr<clsLinkList> list = mList.lock();
    if (!list)
        datastores::RaiseObjectNotSet(kSource);
    std::shared_ptr<clsLinkListNode> self = shared_from_this();
    if (Position == lipAfter)
        list->InsertBetween(vData, self, NextNode, kSource);
    else
        list->InsertBetween(vData, PrevNode, self, kSource);
}

void clsLinkListNode::Remove()
{
    std::shared_ptr<clsLinkList> list = mList.lock();
    // Unlinking a node that is not linked in would corrupt the count and the
    // neighbours' links; such a node has nothing to be taken out of.
    if (!list || !list->IsLinkedIn(*this))
        return;
    list->Unlink(shared_from_this());
}

std::shared_ptr<clsLinkListNode> clsLinkListNode::Copy() const
{
    std::shared_ptr<clsLinkListNode> copy;
    try {
        copy = std::make_shared<clsLinkListNode>(Key());
        copy->mData = mData;
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory("clsLinkListNode.Copy");
    }
    copy->NextNode = NextNode;
    copy->PrevNode = PrevNode;
    copy->mList = mList;
    return copy;
}

} // namespace orvale
