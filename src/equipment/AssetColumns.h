#pragma once

// What the record sets whose rows carry their machine's columns share: declaring fields from
// a table (the machine's columns take the ledger's titles), and copying a machine into or
// out of a row (AssetCode, AssetName, AssetPartno, UseDeptId with its lookups, …).

#include "AssetsSet.h"
#include "data/QuerySet.h"

#include <QStringList>

#include <functional>
#include <initializer_list>

// A block of the machine's columns that stands in a field table as one entry.
enum class TAssetBlock { None, Names, Classes };

struct TFieldDef {
    FieldKind kind;
    const char* name;
    int size;             // text only; -1 for other kinds
    const char* label;    // empty: the grid shows the name; null: the set's own label
    const char* labelOf;  // the ledger column whose title it shows; null for none
    TAssetBlock block = TAssetBlock::None;
};

// AssetCode, AssetName and AssetPartno with the ledger's titles.
constexpr TFieldDef kAssetNames{FieldKind::String, nullptr, 50, nullptr, nullptr, TAssetBlock::Names};
// The six class columns AssetClassA … AssetClassF.
constexpr TFieldDef kAssetClasses{FieldKind::String, nullptr, 50, nullptr, nullptr, TAssetBlock::Classes};

// Adds the fields in order; the hidden ones are not shown in grids, nor the machine's model
// and maker to an operator who may not see them in the ledger. A department code
// "UseDeptId" brings its name and path along.
using TLabelOf = std::function<QString(const QString& fieldName)>;
void AddFieldDefs(TQuerySet& set, std::initializer_list<TFieldDef> defs,
                  const QStringList& hidden = {}, const TLabelOf& ownLabel = {});

// Whether a row's column holding its machine's value may be shown: the model (AssetPartno) and
// the maker (AssetManufactory) stay hidden from an operator who may not see them in the ledger.
bool MachineColumnShown(const QString& name);

// The machine's columns of the row that the row has (the key field is each set's own).
void SetAssetColumns(DataSet& data, const TAssetData& asset);
// The machine of the row, with the key from the given field.
TAssetData AssetColumns(const DataSet& data, const Field& assetId);

