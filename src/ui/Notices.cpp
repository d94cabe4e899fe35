/*
 * Static helpers emit the one shared instance's signals for any window connected to them.
 */
#include "Notices.h"

TNotices& TNotices::Instance() {
    static TNotices notices;
    return notices;
}

void TNotices::OptionsChanged() {
    Q_EMIT Instance().optionsChanged();
}

void TNotices::AssetChanged(int assetId) {
    Q_EMIT Instance().assetChanged(assetId);
}
