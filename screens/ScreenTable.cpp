#include "ScreenTable.h"

#include "Information.h"
#include "Lan.h"
#include "Timedlg.h"
#include "Wirless.h"

const MenuCommands& screenCommands()
{
    static const MenuCommands table = {
        {"TFM_Information", openInformationScreen},
        {"TFM_Wirless", openWirelessScreen},
        {"TFM_LanCfg", openLanScreen},
        {"TFM_Time", openTimeScreen},
    };
    return table;
}
