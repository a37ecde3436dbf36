// Files whose stored data is fetched from the package's download location instead of the
// payload. Each entry's data is one piece named by its dataOffset; pieces are kept in a
// "velltmp<n>" folder of the temporary folder until the program ends, so that a piece is
// fetched once even when the file phase needs what the download phase fetched.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

// Puts the entry into the download queue (once).
void QueueDownload(const u8* entry);
// Ends the queue after the last entry was queued, ready for the download phase.
void CloseDownloadQueue();

// One step of the download phase: fetches the next queued piece. 1 when one was fetched,
// 0 when fetching failed (outcome set, or the user cancelled), -1 when the queue is done.
i32 DownloadNextQueued();

// The entry's piece opened for reading, fetched first unless an earlier fetch left it in the
// download folder; the progress moves from `from` to `to`. An invalid handle when it cannot be
// had: outcome 12, 16 or 17 naming the address, piece or folder, or none after a cancellation.
FileHandle FetchPiece(const u8* entry, u32 from, u32 to);

// Deletes the pieces ("*.bin") and then the download folder, which stays when anything else
// is in it, and releases the queue. Called when the program ends, whatever the outcome.
void RemoveDownloadFolder();

}  // namespace lading
