#include "engine/prefs/storage_hook.h"

namespace sky {
namespace {
StorageHook g_hook = nullptr;  // main thread only, like the stores that call it
}

void setStorageWrittenHook(StorageHook hook) { g_hook = hook; }

void storageWritten() {
  if (g_hook) g_hook();
}

}  // namespace sky
