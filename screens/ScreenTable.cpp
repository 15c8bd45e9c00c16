#include "ScreenTable.h"

#include "Information.h"
#include "Lan.h"

const MenuCommands& screenCommands()
{
    static const MenuCommands table = {
        {"TFM_Information", openInformationScreen},
        {"TFM_LanCfg", openLanScreen},
    };
    return table;
}
