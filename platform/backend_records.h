// SPDX-License-Identifier: MIT
// How a backend keeps its records (windows, device contexts, GL contexts):
// in fixed arrays, never allocated after start. A handle it gives out
// (WindowHandle, DeviceContext, GlContext) is the address of one of its
// records, as the handle's type; only the backend that gave it out turns it
// back into its record, and any other handle finds none.
#pragma once

#include <cstddef>

// The record a handle was given out for, among `records`; null for any other
// handle.
template <typename Handle, typename Record, size_t count>
Record* recordOfHandle(Record (&records)[count], Handle handle) {
  for (Record& record : records) {
    if (reinterpret_cast<Handle>(&record) == handle) return &record;
  }
  return nullptr;
}

// The first record not in use, or null when every one is: there are as many
// as the backend ever holds at once.
template <typename Record, size_t count>
Record* firstUnusedRecord(Record (&records)[count]) {
  for (Record& record : records) {
    if (!record.inUse) return &record;
  }
  return nullptr;
}
