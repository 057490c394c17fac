// libzip, opened the first time a transport file is packed or unpacked.  A
// program that never touches one then does not load it at start-up, nor the
// compression and crypto libraries it pulls in.  Only libzip's header is
// used at build time.
#pragma once
#include <zip.h>

namespace orvale::components {

struct ZipApi {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_file_get_external_attributes) file_get_external_attributes = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_source_file) source_file = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_name_locate) name_locate = nullptr;
    decltype(&zip_file_add) file_add = nullptr;
    decltype(&zip_file_replace) file_replace = nullptr;
    decltype(&zip_set_file_compression) set_file_compression = nullptr;
    // Progress and cancel callbacks of the archive's writing; nullptr on a
    // library too old to have them (packing then reports no progress).
    decltype(&zip_register_progress_callback_with_state) register_progress_callback = nullptr;
    decltype(&zip_register_cancel_callback_with_state) register_cancel_callback = nullptr;
};

// The library's entry points, loaded once per process; nullptr when the
// library or one of its entry points cannot be found.
const ZipApi* Zip();

} // namespace orvale::components
