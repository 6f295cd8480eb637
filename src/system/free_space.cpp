/*
 * Returns the bytes free to the caller on a drive: GetDiskFreeSpaceExA when kernel32 has it,
 * otherwise the cluster size times the free clusters.
 */
#include <windows.h>

#include "system/free_space.h"

#include "system/library_loader.h"

uint64_t GetFreeSpace(const char* root) {
  typedef BOOL(WINAPI * GetFreeSpaceEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  GetFreeSpaceEx get_free_space = (GetFreeSpaceEx)FindKernelFunction("GetDiskFreeSpaceExA");
  if (get_free_space) {
    ULARGE_INTEGER available;
    // Only the caller's available bytes are asked for; the total and free counts are not needed
    // and stay null.
    return get_free_space(root, &available, nullptr, nullptr) ? available.QuadPart : 0;
  }
  // Older systems: whole clusters, which the first releases could count only up to 2 GB.
  DWORD sectors_per_cluster, bytes_per_sector, free_clusters, clusters;
  if (!GetDiskFreeSpaceA(root, &sectors_per_cluster, &bytes_per_sector, &free_clusters, &clusters)) return 0;
  return (uint64_t)(sectors_per_cluster * bytes_per_sector) * free_clusters;
}
