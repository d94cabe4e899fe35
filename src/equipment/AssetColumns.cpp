/*
 * Helpers for record sets whose rows carry their machine's columns. kColumns pairs each row field
 * name with a TAssetData member, and SetAssetColumns and AssetColumns copy through those member
 * pointers, touching only the fields a set has. AddFieldDefs declares a set's fields in order,
 * expanding the name and class blocks into their fields, choosing each label and hiding the model
 * and maker when MachineColumnShown refuses them.
 */
#include "AssetColumns.h"

#include "AssetLabels.h"
#include "AssetRestriction.h"
#include "DeptFld.h"

namespace {

// Row field and the machine's value it holds.
struct AssetColumn {
    const char* name;
    // Pointer to the TAssetData member, read or written as asset.*value.
    QString TAssetData::*value;
};

// Fourteen pairs; AssetManufactory is not among them, so neither copy touches it.
const AssetColumn kColumns[] = {
    {"AssetCode", &TAssetData::Code},          {"AssetName", &TAssetData::EqiName},
    {"AssetPartno", &TAssetData::PartNo},      {"UseDeptId", &TAssetData::UseDeptId},
    {"AssetFixplace", &TAssetData::FixPlace},  {"AssetStatus", &TAssetData::Status},
    {"AssetFunctionary", &TAssetData::Functionary}, {"AssetChkacpt", &TAssetData::ChkAcpt},
    {"AssetClassA", &TAssetData::ClassA},      {"AssetClassB", &TAssetData::ClassB},
    {"AssetClassC", &TAssetData::ClassC},      {"AssetClassD", &TAssetData::ClassD},
    {"AssetClassE", &TAssetData::ClassE},      {"AssetClassF", &TAssetData::ClassF},
};

// Each block field is a 50-character text whose label is the ledger's title for the paired column:
// three fields for the names block, six for the classes.
void AddAssetBlock(TQuerySet& set, TAssetBlock block) {
    // Row field and the ledger column whose title it shows.
    static const std::pair<const char*, const char*> names[] = {
        {"AssetCode", "Code"}, {"AssetName", "EqiName"}, {"AssetPartno", "PartNo"}};
    static const std::pair<const char*, const char*> classes[] = {
        {"AssetClassA", "ClassA"}, {"AssetClassB", "ClassB"}, {"AssetClassC", "ClassC"},
        {"AssetClassD", "ClassD"}, {"AssetClassE", "ClassE"}, {"AssetClassF", "ClassF"}};
    // The generic lambda serves both arrays, which differ in length.
    const auto add = [&set](const auto& columns) {
        for (const auto& [name, labelOf] : columns) {
            const QString field = QString::fromLatin1(name);
            set.AddField(FieldKind::String, field, 50, MachineColumnShown(field),
                         AssetLabel(QString::fromLatin1(labelOf)));
        }
    };
    // Any block other than Names adds the classes; AddFieldDefs never passes None.
    if (block == TAssetBlock::Names) add(names);
    else add(classes);
}

} // namespace

bool MachineColumnShown(const QString& name) {
    if (name == u"AssetPartno") return AssetColumnVisible(QStringLiteral("PartNo"));
    if (name == u"AssetManufactory") return AssetColumnVisible(QStringLiteral("Manufactory"));
    // Every other column may always be shown.
    return true;
}

void AddFieldDefs(TQuerySet& set, std::initializer_list<TFieldDef> defs,
                  const QStringList& hidden, const TLabelOf& ownLabel) {
    for (const TFieldDef& def : defs) {
        // A block entry's own kind, name and size are not used; the block's fields are added
        // instead.
        if (def.block != TAssetBlock::None) {
            AddAssetBlock(set, def.block);
            continue;
        }
        const QString name = QString::fromLatin1(def.name);
        const bool visible = !hidden.contains(name) && MachineColumnShown(name);
        QString label;
        // The label comes from the ledger column first, then the entry's own text, then the set's
        // callback; with none of them it stays empty.
        if (def.labelOf) label = AssetLabel(QString::fromLatin1(def.labelOf));
        else if (def.label) label = QString::fromUtf8(def.label);
        else if (ownLabel) label = ownLabel(name);
        Field* field = set.AddField(def.kind, name, def.size, visible, label);
        // The department lookups are added right after the department field.
        if (name == u"UseDeptId") AddDeptLookups(set.Query(), *field);
    }
}

void SetAssetColumns(DataSet& data, const TAssetData& asset) {
    // A field the set lacks is skipped; a set without AssetClassF just doesn't get that value.
    for (const AssetColumn& column : kColumns)
        if (Field* field = data.FindField(QString::fromLatin1(column.name))) field->SetAsString(asset.*column.value);
}

TAssetData AssetColumns(const DataSet& data, const Field& assetId) {
    TAssetData asset;
    // The key comes from the caller's field because each set names its own key.
    asset.Id = assetId.AsInteger();
    for (const AssetColumn& column : kColumns)
        if (const Field* field = data.FindField(QString::fromLatin1(column.name))) asset.*column.value = field->AsString();
    // Name and path are read only where the set has them; SetAssetColumns never writes them.
    if (const Field* name = data.FindField(QStringLiteral("UseDeptName"))) asset.UseDeptName = name->AsString();
    if (const Field* path = data.FindField(QStringLiteral("UseDeptPath"))) asset.UseDeptPath = path->AsString();
    return asset;
}
