// A hook run after the game's files changed on disk: a preference committed, the local data
// file replaced. The browser build sets it to copy the data folder to the browser's storage;
// natively nothing is set and the files on disk are all there is.
#pragma once

namespace sky {

using StorageHook = void (*)();
void setStorageWrittenHook(StorageHook hook);
void storageWritten();

}  // namespace sky
