#pragma once

// The folders of the shell namespace: the desktop root, "Computer" with the mounted volumes, and
// file-system folders.
#include "platform/shell/ShellNamespace.h"

#include <QByteArray>

namespace rowquill {

// The data of a one-item list: its kind and payload.
struct ItemParts {
    char kind = 0;
    QByteArray payload;
};
ItemParts SplitItem(const ITEMIDLIST* item);
IdListPtr MakeItem(char kind, const QByteArray& payload);

// Shared behaviour of the namespace's folders: lists longer than one item are followed through
// the child folders, so each folder only answers for its own children.
class NamespaceFolder : public ShellFolder {
public:
    explicit NamespaceFolder(const ShellNamespace& ns) : ns_(ns) {}

    std::shared_ptr<ShellFolder> BindToObject(const ITEMIDLIST* relative) override;
    int CompareIDs(const ITEMIDLIST* a, const ITEMIDLIST* b) override;
    std::uint32_t GetAttributesOf(const ITEMIDLIST* item, std::uint32_t mask) override;
    std::optional<QString> GetDisplayNameOf(const ITEMIDLIST* item, unsigned flags) override;
    std::optional<ShellFindData> FindData(const ITEMIDLIST* item) override;
    QString PathOf(const ITEMIDLIST* item) override;

protected:
    // One child each (a one-item list of this folder).
    virtual std::shared_ptr<ShellFolder> bindChild(const ITEMIDLIST* child) = 0;
    virtual int compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) = 0;
    virtual std::uint32_t childAttributes(const ITEMIDLIST* child, std::uint32_t mask) = 0;
    virtual std::optional<QString> childName(const ITEMIDLIST* child, unsigned flags) = 0;
    virtual std::optional<ShellFindData> childFindData(const ITEMIDLIST*) { return std::nullopt; }
    virtual QString childPath(const ITEMIDLIST* child) = 0;
    // The folder's own path; empty for a virtual folder.
    virtual QString ownPath() { return {}; }
    virtual QString ownParsingName() { return ownPath(); }

    const ShellNamespace& ns_;

private:
    // Applies `f` to the folder holding the last item of `item` and that item.
    template <class F> auto onLast(const ITEMIDLIST* item, F f);
};

// The desktop: home, user folders, "コンピューター".
class DesktopShellFolder : public NamespaceFolder {
public:
    using NamespaceFolder::NamespaceFolder;
    std::optional<std::vector<IdListPtr>> EnumObjects(unsigned flags) override;
    IdListPtr SetNameOf(const ITEMIDLIST*, const QString&, QString* error) override;

protected:
    std::shared_ptr<ShellFolder> bindChild(const ITEMIDLIST* child) override;
    int compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) override;
    std::uint32_t childAttributes(const ITEMIDLIST* child, std::uint32_t mask) override;
    std::optional<QString> childName(const ITEMIDLIST* child, unsigned flags) override;
    QString childPath(const ITEMIDLIST* child) override;
    QString ownParsingName() override;

private:
    int rank(const ITEMIDLIST* child) const;
};

// "コンピューター": the mounted volumes.
class ComputerShellFolder : public NamespaceFolder {
public:
    using NamespaceFolder::NamespaceFolder;
    std::optional<std::vector<IdListPtr>> EnumObjects(unsigned flags) override;
    IdListPtr SetNameOf(const ITEMIDLIST*, const QString&, QString* error) override;

protected:
    std::shared_ptr<ShellFolder> bindChild(const ITEMIDLIST* child) override;
    int compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) override;
    std::uint32_t childAttributes(const ITEMIDLIST* child, std::uint32_t mask) override;
    std::optional<QString> childName(const ITEMIDLIST* child, unsigned flags) override;
    QString childPath(const ITEMIDLIST* child) override;
    QString ownParsingName() override;

private:
    int rank(const ITEMIDLIST* child) const;
};

// A folder of the file system: its subfolders ('d' items) and other entries ('f' items), named
// by their bytes on disk.
class FileSystemShellFolder : public NamespaceFolder {
public:
    FileSystemShellFolder(const ShellNamespace& ns, QString path);
    std::optional<std::vector<IdListPtr>> EnumObjects(unsigned flags) override;
    IdListPtr SetNameOf(const ITEMIDLIST* item, const QString& name, QString* error) override;
    int CompareIDs(const ITEMIDLIST* a, const ITEMIDLIST* b) override;

protected:
    std::shared_ptr<ShellFolder> bindChild(const ITEMIDLIST* child) override;
    int compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) override;
    std::uint32_t childAttributes(const ITEMIDLIST* child, std::uint32_t mask) override;
    std::optional<QString> childName(const ITEMIDLIST* child, unsigned flags) override;
    std::optional<ShellFindData> childFindData(const ITEMIDLIST* child) override;
    QString childPath(const ITEMIDLIST* child) override;
    QString ownPath() override { return path_; }

private:
    QString path_;
    QByteArray pathBytes_;
};

// The shell's order of names: numbers by value, letters without regard to case.
int CompareNames(const QString& a, const QString& b);

} // namespace rowquill
