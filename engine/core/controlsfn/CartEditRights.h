// Cart edit rights: may the directory's user edit a given cart number.
#pragma once
#include <QString>

namespace orvale {
namespace components {
class DirectoryObject;
class DirectoryUser;
} // namespace components

// False for an empty reference or no directory; otherwise the answer for the
// directory's current user (no user logged in: false, silently).
bool CanEditCart(const components::DirectoryObject* directory, const QString& HDReference, bool Prompt);

// False, silently, for an empty reference or no user.  The cart number is the
// number at the start of the reference; a refusal with Prompt shows
// "You are not allowed to edit cart <reference>".
bool UserCanEditCart(const components::DirectoryUser* user, const QString& HDReference, bool Prompt);

} // namespace orvale
