/*
 * Keeps the single import handler in a function-local static; Run returns false while none is set,
 * else the handler's answer.
 */
#include "Importing.h"

#include <utility>

namespace {

TImporting::Handler& Current() {
    static TImporting::Handler handler;
    return handler;
}

} // namespace

TImporting::Handler TImporting::SetHandler(Handler handler) {
    return std::exchange(Current(), std::move(handler));
}

bool TImporting::Installed() {
    return bool(Current());
}

bool TImporting::Run(TImportKind kind, QWidget* owner, int assetId) {
    const Handler& run = Current();
    return run && run(kind, owner, assetId);
}
