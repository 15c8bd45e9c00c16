/*
 * Builds the table linking each screen's class name to the openScreen instantiation for that
 * screen's pair of types. Each key spells the first template argument of its entry, so looking a
 * class name up leads straight to that screen's types.
 */
#include "ScreenTable.h"

#include "Admin2.h"
#include "Aparray.h"
#include "Arpspoofing.h"
#include "Cfghis.h"
#include "Clientinfo.h"
#include "Devinfo.h"
#include "Dhcp.h"
#include "Filtermacacl.h"
#include "Filterwlanpartition.h"
#include "Firmware.h"
#include "Information.h"
#include "Lan.h"
#include "Logset.h"
#include "Multissid2.h"
#include "Performace.h"
#include "Qossetting.h"
#include "Rogueap.h"
#include "Scheduling.h"
#include "ScreenLauncher.h"
#include "Static.h"
#include "Statwlan.h"
#include "System.h"
#include "Systemlog.h"
#include "Timedlg.h"
#include "Vlansetting.h"
#include "Wdsinfo.h"
#include "Wirless.h"

const MenuCommands& screenCommands()
{
    // A function-local static, built on the first call and kept for the life of the program, so
    // the returned reference never dangles and its construction is thread-safe under C++11 rules.
    // Adding a screen means including its header above and adding one line here that names both of
    // its types.
    static const MenuCommands table = {
        {"TFM_Information", openScreen<TFM_Information, FM_Information>},
        {"TFM_Wirless", openScreen<TFM_Wirless, FM_Wirless>},
        {"TFM_LanCfg", openScreen<TFM_LanCfg, FM_LanCfg>},
        {"TFM_Performace", openScreen<TFM_Performace, FM_Performace>},
        {"TFM_FilterMACACL", openScreen<TFM_FilterMACACL, FM_FilterMACACL>},
        {"TFM_WLANPart", openScreen<TFM_WLANPart, FM_WLANPart>},
        {"TFM_MultiSSIDNewForm", openScreen<TFM_MultiSSIDNewForm, FM_MultiSSIDNewForm>},
        {"TFM_DHCP", openScreen<TFM_DHCP, FM_DHCP>},
        {"TFM_RogueAP", openScreen<TFM_RogueAP, FM_RogueAP>},
        {"TFM_Scheduling", openScreen<TFM_Scheduling, FM_Scheduling>},
        {"TFM_QosSetting", openScreen<TFM_QosSetting, FM_QosSetting>},
        {"TFM_VlanSetting", openScreen<TFM_VlanSetting, FM_VlanSetting>},
        {"TFM_APArray", openScreen<TFM_APArray, FM_APArray>},
        {"TFM_ARPSpoofing", openScreen<TFM_ARPSpoofing, FM_ARPSpoofing>},
        {"TFM_Admin2", openScreen<TFM_Admin2, FM_Admin2>},
        {"TFM_Sytem", openScreen<TFM_Sytem, FM_Sytem>},
        {"TFM_Firmware", openScreen<TFM_Firmware, FM_Firmware>},
        {"TFM_Time", openScreen<TFM_Time, FM_Time>},
        {"TFM_CfgFile", openScreen<TFM_CfgFile, FM_CfgFile>},
        {"TFM_DevInfo", openScreen<TFM_DevInfo, FM_DevInfo>},
        {"TClientInformation", openScreen<TClientInformation, ClientInformation>},
        {"TFM_WDSInfo", openScreen<TFM_WDSInfo, FM_WDSInfo>},
        {"TFM_Static", openScreen<TFM_Static, FM_Static>},
        {"TFM_StatWLAN", openScreen<TFM_StatWLAN, FM_StatWLAN>},
        {"TLogForm", openScreen<TLogForm, LogForm>},
        {"TLogSetForm", openScreen<TLogSetForm, LogSetForm>},
    };
    return table;
}
