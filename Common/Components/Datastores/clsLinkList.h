// A doubly linked list of Variant values with walk events.  The list holds its
// first and last nodes, every node its neighbours; the list's end unlinks the
// nodes one by one so that none keeps another alive.
#pragma once
#include "Common/Components/Datastores/Variant.h"
#include "Common/Components/Datastores/clsLinkListNode.h"
#include "Common/Components/Datastores/export.h"

#include <memory>
#include <string>
#include <vector>

namespace orvale {

enum enLLWalkDirection : int32_t { lwdForward = 0, lwdBackward = 1 };

// The list's events.  A sink is told of every node of a walk and of its end.
class HVDATASTORES_EXPORT clsLinkListEvents {
public:
    virtual ~clsLinkListEvents();
    // The handler may replace node (the walk goes on from the replacement's
    // neighbour) and may set Cancel to stop after this node.
    virtual void ListWalk(int32_t iNodeNum, std::shared_ptr<clsLinkListNode>& node, bool& Cancel,
                          int16_t iUserData) {}
    virtual void ListWalkComplete(int16_t iUserData) {}
};

class HVDATASTORES_EXPORT clsLinkList : public AutomationObject, public std::enable_shared_from_this<clsLinkList> {
    struct Key {
        explicit Key() = default;
    };
    friend class clsLinkListNode;

public:
    // Lists live in shared ownership: their nodes refer back to them.
    static std::shared_ptr<clsLinkList> Create();
    explicit clsLinkList(Key);
    ~clsLinkList() override;
    clsLinkList(const clsLinkList&) = delete;
    clsLinkList& operator=(const clsLinkList&) = delete;

    // Appends vData as the last node.
    void Add(const Variant& vData);
    std::shared_ptr<clsLinkListNode> StartNode() const { return mStart; }
    std::shared_ptr<clsLinkListNode> EndNode() const { return mEnd; }
    // Raises ListWalk for every node from the start (or, for lwdBackward, from
    // the end), then ListWalkComplete.
    void WalkList(enLLWalkDirection Direction, int16_t iUserData);
    // The node at iPos (0 is the start node), walked to from the nearer end;
    // nothing outside 0 to count - 1.
    std::shared_ptr<clsLinkListNode> Item(int16_t iPos) const;

    // Event sinks; the list does not keep them alive.
    void Advise(const std::shared_ptr<clsLinkListEvents>& sink);
    void Unadvise(const std::shared_ptr<clsLinkListEvents>& sink);

private:
    using NodeRef = std::shared_ptr<clsLinkListNode>;

    // The one place where nodes are made and linked.
    // The neighbours come by value: linking rewrites the links they may come from.
    void InsertBetween(const Variant& value, NodeRef prev, NodeRef next, const char* source);
    // The one place where nodes are taken out.
    void Unlink(const NodeRef& node);
    // Whether the node's neighbours (or the list's ends) point back at it.
    bool IsLinkedIn(const clsLinkListNode& node) const;

    void RaiseListWalk(int32_t number, NodeRef& node, bool& cancel, int16_t userData);
    void RaiseListWalkComplete(int16_t userData);
    std::vector<std::shared_ptr<clsLinkListEvents>> LiveSinks();

    NodeRef mStart;
    NodeRef mEnd;
    int32_t mCount = 0;
    std::vector<std::weak_ptr<clsLinkListEvents>> mSinks;
};

} // namespace orvale
