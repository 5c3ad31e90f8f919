// The play list's export with its encoding on a worker thread, for a caller that keeps a window
// answering meanwhile. The frames are read from their surfaces on the calling thread, which owns
// them (their locks are not safe from another thread while the window paints from them), one canvas
// at a time into a queue of two; the worker only encodes and finishes the files.
#pragma once

#include "viewer/PlayListExport.h"

// As ExportPlayList. `progress` runs on the calling thread, again and again while the worker
// encodes, with the frames encoded so far; it returns false to cancel. It is heard until every frame
// is encoded, so that a cancel then still leaves nothing written; the finish is not cancelled.
BOOL ExportPlayListOnWorker(const CAnimationState& view, const PlayListExportOptions& options, LPCSTR path,
                            ANIMATIONEXPORTRESULT* result, std::string* reason, const ExportProgress& progress);
