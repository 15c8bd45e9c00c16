#include "ScreenTable.h"

#include "Information.h"
#include "Lan.h"
#include "Timedlg.h"

const MenuCommands& screenCommands()
{
    static const MenuCommands table = {
        {"TFM_Information", openInformationScreen},
        {"TFM_LanCfg", openLanScreen},
        {"TFM_Time", openTimeScreen},
    };
    return table;
}
