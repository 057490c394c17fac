// The plan of one cart's join (its store file moved to a readable name and a
// link written to it) or unjoin (the file moved back and the link removed).
// The plan "~OVLnnnnn.WAV.~LP" is written beside the cart's store file
// before the first rename and removed once the change is complete; it is
// owned (OwnerFile) while the change runs, which is done under the cart's
// claim.  A plan that nobody owns was left by a run that was killed
// part-way: every open of the store's folders finishes or undoes it before
// any cart is read, and so does the next claim of its cart, so that no cart
// is left pointing at a missing file and no moved file is left without its
// cart.
#pragma once
#include "adapter/export.h"
#include "platform/OwnerFile.h"
#include <QString>
#include <cstdint>

namespace orvale {

class CartStore;

class HVORVALEV2_EXPORT cLinkPlan {
public:
    enum class enKind { Join, Unjoin };
    static QString PlanFileOf(const QString& storeFile);

    cLinkPlan() = default;
    ~cLinkPlan() { Done(); }
    cLinkPlan(const cLinkPlan&) = delete;
    cLinkPlan& operator=(const cLinkPlan&) = delete;

    // Writes the plan; false when it cannot be written or another run is
    // changing the cart (nothing may then be moved).  linkedFile: the
    // unjoin's linked file; a join names each of its candidates in turn.
    bool Begin(enKind kind, const QString& reference, const QString& storeFile, const QString& linkedFile = {});
    // The join's next name, written before the rename that claims it.
    bool Candidate(const QString& linkedFile);
    // The change is complete or was undone: the plan goes.
    void Done();

private:
    platform::OwnerFile file_;
};

// Finishes or undoes every plan in `folder` that was left behind (no live
// owner): a join whose file was moved but not linked has its file moved back
// (or, when its store name is taken meanwhile, is linked); an unjoin whose
// file was moved back has its link removed.  A plan whose cart another
// program holds waits for the next open.  The number of plans settled.
int RecoverLinkPlans(CartStore& store, const QString& folder);
// The same for the plan of cart n alone, if one was left; false while one
// stays (its owner still at work, or it could not be settled).
bool SettleLinkPlanOf(CartStore& store, int32_t n);

} // namespace orvale
