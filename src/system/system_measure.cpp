#include "system_measure.h"

#include "startup/setup_state.h"
#include "system/component_versions.h"
#include "system/privileges.h"
#include "system/windows_version.h"

void MeasureSystem() {
  g_setup.browser_level = GetIeGroupCode();
  g_setup.directx_version = (int32_t)GetDirectXVersion();
  g_setup.access_level = GetAccessVersionCode();
  CheckAdministrator(&g_setup.is_administrator);
  g_setup.os_level = GetWindowsVersionCode();
  g_setup.nt_platform = IsNtPlatform();
}
