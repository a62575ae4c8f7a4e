// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

namespace bench {

// A field of one of this process's /proc files, in kB: ProcKilobytes("/proc/self/status",
// "VmHWM"), ProcKilobytes("/proc/self/smaps_rollup", "Pss"); 0 where there is none.
long ProcKilobytes(const char *file, const char *field);

inline long StatusKilobytes(const char *field) {
    return ProcKilobytes("/proc/self/status", field);
}

} // namespace bench
