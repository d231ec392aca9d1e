#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace pellwick {

class XMLElement;

/// Something read by a string key.
class SubscriptableType {
public:
    virtual ~SubscriptableType() = default;
    virtual std::optional<QString> operator[](const QString& key) const = 0;
};

/// An element of an XML tree; its subscript reads an attribute.
class XMLElementType : public SubscriptableType {
public:
    virtual const QString& tag() const = 0;
    virtual const std::optional<QString>& text() const = 0;
    virtual const std::vector<XMLElement>& children() const = 0;
    virtual const QMap<QString, QString>& attributes() const = 0;

    std::optional<QString> operator[](const QString& key) const override {
        const auto& all = attributes();
        const auto it = all.constFind(key);
        return it == all.cend() ? std::nullopt : std::optional<QString>(*it);
    }
};

/// An element whose content can be filled in while the tree is being read.
class XMLMutableElementType : public XMLElementType {
public:
    using XMLElementType::attributes;
    using XMLElementType::children;
    using XMLElementType::text;
    virtual std::optional<QString>& text() = 0;
    virtual std::vector<XMLElement>& children() = 0;
    virtual QMap<QString, QString>& attributes() = 0;
};

/// The element type that the tree parser builds.
class XMLInternalElementType : public XMLMutableElementType {};

/// One element of a parsed document, with its own text, child elements and attributes.
class XMLElement final : public XMLInternalElementType {
public:
    XMLElement(QString tag, std::optional<QString> qualifiedName, std::optional<QString> text,
               std::vector<XMLElement> children, QMap<QString, QString> attributes)
        : tag_(std::move(tag))
        , qualifiedName_(std::move(qualifiedName))
        , text_(std::move(text))
        , children_(std::move(children))
        , attributes_(std::move(attributes)) {}

    const QString& tag() const override { return tag_; }
    const std::optional<QString>& qualifiedName() const { return qualifiedName_; }
    const std::optional<QString>& text() const override { return text_; }
    std::optional<QString>& text() override { return text_; }
    const std::vector<XMLElement>& children() const override { return children_; }
    std::vector<XMLElement>& children() override { return children_; }
    const QMap<QString, QString>& attributes() const override { return attributes_; }
    QMap<QString, QString>& attributes() override { return attributes_; }

    friend bool operator==(const XMLElement& a, const XMLElement& b) {
        return a.tag_ == b.tag_ && a.qualifiedName_ == b.qualifiedName_ && a.text_ == b.text_ &&
               a.children_ == b.children_ && a.attributes_ == b.attributes_;
    }

private:
    QString tag_;
    std::optional<QString> qualifiedName_;
    std::optional<QString> text_;
    std::vector<XMLElement> children_;
    QMap<QString, QString> attributes_;
};

} // namespace pellwick
