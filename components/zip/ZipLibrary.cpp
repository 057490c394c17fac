/*
 * Opens libzip at run time and resolves its functions into one table that callers reach through
 * Zip(). The first call does the loading, and its result, table or null, is kept for the rest of
 * the process, so a failed load is not tried again.
 */
#include "components/zip/ZipLibrary.h"
#include "platform/SharedLibrary.h"

namespace orvale::components {
namespace {

using platform::ResolveSymbol;

const ZipApi* load() {
    void* library = platform::OpenSharedLibrary("libzip.so.4");
    if (!library) return nullptr;
    // Static, because the pointer returned below is used long after this call has ended.
    static ZipApi api;
    const bool complete =
        ResolveSymbol(library, "zip_open", api.open) && ResolveSymbol(library, "zip_close", api.close) &&
        ResolveSymbol(library, "zip_discard", api.discard) && ResolveSymbol(library, "zip_get_num_entries", api.get_num_entries) &&
        ResolveSymbol(library, "zip_stat_init", api.stat_init) && ResolveSymbol(library, "zip_stat_index", api.stat_index) &&
        ResolveSymbol(library, "zip_file_get_external_attributes", api.file_get_external_attributes) &&
        ResolveSymbol(library, "zip_fopen_index", api.fopen_index) && ResolveSymbol(library, "zip_fread", api.fread) &&
        ResolveSymbol(library, "zip_fclose", api.fclose) && ResolveSymbol(library, "zip_source_file", api.source_file) &&
        ResolveSymbol(library, "zip_source_free", api.source_free) && ResolveSymbol(library, "zip_name_locate", api.name_locate) &&
        ResolveSymbol(library, "zip_file_add", api.file_add) && ResolveSymbol(library, "zip_file_replace", api.file_replace) &&
        ResolveSymbol(library, "zip_set_file_compression", api.set_file_compression);
    if (!complete) return nullptr;
    // The two callbacks count as a pair: when either is absent both pointers are cleared, and the
    // rest of the table is still returned for use.
    if (!ResolveSymbol(library, "zip_register_progress_callback_with_state", api.register_progress_callback) ||
        !ResolveSymbol(library, "zip_register_cancel_callback_with_state", api.register_cancel_callback)) {
        api.register_progress_callback = nullptr;
        api.register_cancel_callback = nullptr;
    }
    return &api;
}

} // namespace

const ZipApi* Zip() {
    static const ZipApi* const api = load();
    return api;
}

} // namespace orvale::components
