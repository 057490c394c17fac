// One node of a clsLinkList: its two neighbours, its value and the list that
// made it.  Nodes are made only by their list (and by Copy); a client reaches
// them through the list and walks them through NextNode and PrevNode.
#pragma once
#include "Common/Components/Datastores/Variant.h"
#include "Common/Components/Datastores/export.h"

#include <memory>

namespace orvale {

class clsLinkList;

enum enLLInsertPos : int32_t { lipAfter = 0, lipBefore = 1 };

class HVDATASTORES_EXPORT clsLinkListNode : public AutomationObject,
                                            public std::enable_shared_from_this<clsLinkListNode> {
    // Only the library can name this, so only the library can make nodes.
    struct Key {
        explicit Key() = default;
    };
    friend class clsLinkList;

public:
    explicit clsLinkListNode(Key);
    ~clsLinkListNode() override;

    // The neighbours; nothing past either end.  Clients may read and set them.
    std::shared_ptr<clsLinkListNode> NextNode;
    std::shared_ptr<clsLinkListNode> PrevNode;

    // The value: the object itself when it is an object, else a copy.
    Variant Data() const;
    // Stores a copy of a value; an object is refused with error 91 (use SetData).
    void LetData(const Variant& value);
    // Stores the given object by reference (nothing is allowed).
    void SetData(ObjectRef object);

    // Links a new node holding vData after this node (lipAfter) or, for any
    // other position, before it, in this node's list.
    void Insert(enLLInsertPos Position, const Variant& vData);
    // Takes this node out of its list; the node keeps its own links and value.
    // A node that is no longer linked in (removed before, a copy) is left alone.
    void Remove();
    // A new, unlinked node with this node's neighbours, value and list.
    std::shared_ptr<clsLinkListNode> Copy() const;

private:
    Variant mData;
    // Does not keep the list alive: the list ends when its clients let it go.
    std::weak_ptr<clsLinkList> mList;
};

} // namespace orvale
