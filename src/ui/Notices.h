#pragma once

#include <QObject>

// Tells the open windows what another window changed, so that they show it at once rather
// than when opened again.
class TNotices : public QObject {
    Q_OBJECT
public:
    static TNotices& Instance();

    // "选项" closed with OK: titles, class names and pick lists may have changed.
    static void OptionsChanged();
    // A machine's columns were written outside the windows showing it (-1: any machine).
    static void AssetChanged(int assetId);

Q_SIGNALS:
    void optionsChanged();
    void assetChanged(int assetId);
};
