// The Add/Remove Programs details of a package read back, for inspect and for tests, as the
// engine reads them: a value that does not lie wholly inside the record, or of an unknown
// kind, ends the list, and `damaged` says so.
#pragma once

#include "reader/setup_reader.h"
#include "reader/system_edits_reader.h"
#include "writer/small_records.h"

namespace lading::reader {

// From SetupImage::uninstallDetails; an empty record has none.
EditList<writer::UninstallDetail> ReadUninstallDetails(const Bytes& record);

}  // namespace lading::reader
