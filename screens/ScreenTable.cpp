#include "ScreenTable.h"

#include "Admin2.h"
#include "Arpspoofing.h"
#include "Dhcp.h"
#include "Information.h"
#include "Lan.h"
#include "Logset.h"
#include "ScreenLauncher.h"
#include "Timedlg.h"
#include "Wirless.h"

const MenuCommands& screenCommands()
{
    static const MenuCommands table = {
        {"TFM_Information", openScreen<TFM_Information, FM_Information>},
        {"TFM_Wirless", openScreen<TFM_Wirless, FM_Wirless>},
        {"TFM_LanCfg", openScreen<TFM_LanCfg, FM_LanCfg>},
        {"TFM_DHCP", openScreen<TFM_DHCP, FM_DHCP>},
        {"TFM_ARPSpoofing", openScreen<TFM_ARPSpoofing, FM_ARPSpoofing>},
        {"TFM_Admin2", openScreen<TFM_Admin2, FM_Admin2>},
        {"TFM_Time", openScreen<TFM_Time, FM_Time>},
        {"TLogSetForm", openScreen<TLogSetForm, LogSetForm>},
    };
    return table;
}
