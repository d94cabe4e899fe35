#include "CustomCountSet.h"

#include <QHash>

struct TCustomCountSet::Group {
    QString Item;
    QVariant Key;
    int Count = 0;
    std::vector<double> Sums;
};

TCustomCountSet::TCustomCountSet() {
    ItemField = AddFieldDef(FieldKind::String, QStringLiteral("Itm"), 50, true, QStringLiteral("项目"));
    CountField = AddFieldDef(FieldKind::Integer, QStringLiteral("Cnt"), 0, true, QStringLiteral("数"));
}

void TCustomCountSet::AddSum(const QString& sourceName, const QString& resultName, const QString& label) {
    m_sums.append({sourceName, AddFieldDef(FieldKind::Float, resultName, 0, true, label)});
}

void TCustomCountSet::SetSourceSet(::DataSet* source) {
    m_source = source;
    m_columns = source ? GroupColumns(*source) : QList<const Field*>();
}

void TCustomCountSet::GroupLabels(QStringList& labels) const {
    labels.clear();
    for (const Field* column : m_columns)
        if (!column->DisplayLabel().isEmpty()) labels.append(column->DisplayLabel());
}

QString TCustomCountSet::StartLabel() const {
    for (const QString& name : PreferredColumns())
        for (const Field* column : m_columns)
            if (column->FieldName() == name && !column->DisplayLabel().isEmpty()) return column->DisplayLabel();
    QStringList labels;
    GroupLabels(labels);
    return labels.value(0);
}

void TCustomCountSet::Count(const QString& label) {
    const auto column = std::find_if(m_columns.cbegin(), m_columns.cend(),
                                     [&label](const Field* f) { return f->DisplayLabel() == label; });
    if (column == m_columns.cend() || !m_source || !m_source->Active()) return;
    const Field& field = **column;
    std::vector<Group> groups = Collect(field.IsLookup() ? field.LookupKey() : field.Index());
    if (field.IsLookup()) groups = Resolved(field, std::move(groups));
    ItemField->SetDisplayLabel(label);
    Store(groups);
}

// One pass over the stored rows of the view; the cursor never moves, so the list does not
// repaint or lose its place. A lookup column is grouped by its key and resolved per group.
std::vector<TCustomCountSet::Group> TCustomCountSet::Collect(int column) const {
    std::vector<int> sources;
    for (const Sum& sum : m_sums) {
        const Field* field = m_source->FindField(sum.Source);
        sources.push_back(field ? field->Index() : -1);
    }
    std::vector<Group> groups;
    QHash<QString, size_t> index;
    for (int row = 0; row < m_source->RecordCount(); ++row) {
        const QVariant value = m_source->ValueAt(row, column);
        const QString item = value.toString();
        auto found = index.constFind(item);
        if (found == index.cend()) {
            found = index.insert(item, groups.size());
            groups.push_back({item, value, 0, std::vector<double>(m_sums.size(), 0.0)});
        }
        Group& group = groups[*found];
        ++group.Count;
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i] >= 0) group.Sums[i] += m_source->ValueAt(row, sources[i]).toDouble();
    }
    return groups;
}

// Keys that resolve to the same text make one group, where the first of them appeared.
std::vector<TCustomCountSet::Group> TCustomCountSet::Resolved(const Field& lookup, std::vector<Group> groups) {
    std::vector<Group> merged;
    QHash<QString, size_t> index;
    for (Group& group : groups) {
        group.Item = lookup.Resolve(group.Key).toString();
        const auto found = index.constFind(group.Item);
        if (found == index.cend()) {
            index.insert(group.Item, merged.size());
            merged.push_back(std::move(group));
            continue;
        }
        Group& into = merged[*found];
        into.Count += group.Count;
        for (size_t i = 0; i < into.Sums.size(); ++i) into.Sums[i] += group.Sums[i];
    }
    return merged;
}

// The result is loaded in one go, so a grid over it resets once however many groups there are.
void TCustomCountSet::Store(const std::vector<Group>& groups) {
    ::DataSet& result = DataSet();
    result.BeginLoad();
    std::vector<QVariant> values(size_t(result.FieldCount()));
    for (const Group& group : groups) {
        values[size_t(ItemField->Index())] = group.Item;
        values[size_t(CountField->Index())] = group.Count;
        for (qsizetype i = 0; i < m_sums.size(); ++i)
            values[size_t(m_sums[i].Result->Index())] = group.Sums[size_t(i)];
        result.LoadRow(values);
    }
    result.EndLoad();
}
