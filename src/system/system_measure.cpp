/*
 * Fills the measured fields of g_system in one pass. When DirectX is not probed, directx_version
 * keeps its earlier value, which is zero at start.
 */
#include "system/system_measure.h"

#include "system/component_versions.h"
#include "system/directx_version.h"
#include "system/privileges.h"
#include "system/system_facts.h"
#include "system/windows_version.h"

void MeasureSystem(bool directx) {
  g_system.browser_level = GetIeGroupCode();
  if (directx) g_system.directx_version = (int32_t)GetDirectXVersion();
  g_system.access_level = GetAccessVersionCode();
  CheckAdministrator(&g_system.is_administrator);
  g_system.os_level = GetWindowsVersionCode();
  g_system.nt_platform = IsNtPlatform();
}
