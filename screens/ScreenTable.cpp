#include "ScreenTable.h"

#include "Information.h"
#include "Lan.h"
#include "ScreenLauncher.h"
#include "Timedlg.h"
#include "Wirless.h"

const MenuCommands& screenCommands()
{
    static const MenuCommands table = {
        {"TFM_Information", openScreen<TFM_Information, FM_Information>},
        {"TFM_Wirless", openScreen<TFM_Wirless, FM_Wirless>},
        {"TFM_LanCfg", openScreen<TFM_LanCfg, FM_LanCfg>},
        {"TFM_Time", openScreen<TFM_Time, FM_Time>},
    };
    return table;
}
