/*
 * Both methods are empty: ListData stays unchanged and callbacks never run.
 */
#include "screens/qz_tips_panel.h"

namespace Vornik {

void QZTipsPanel::ShowTips(QZ_ENUM_TipsType, std::shared_ptr<Hashtable>, Tips_CallBackFunction) {}

void QZTipsPanel::OnClickClosed() {}

}  // namespace Vornik
