#pragma once
// The import's database side: the article lookup through CArticulo/PArticulo and the picture insert
// through CNotadoc/PNotadoc. One object serves one run: the first lookup and the first insert check
// the columns of their tables (without fetching a row) unless `checked` says that the same prepared
// statements passed that check before, and the lookups of the run share one read transaction.
#include "window/checked_columns.h"
#include "window/folder_import.h"

#include <memory>

class RowProbe;
class TClientDataSet;
class TDataSetProvider;

class ArticlePictures : public PictureTarget {
public:
    ArticlePictures(TClientDataSet &articles, TDataSetProvider &articleProvider, TClientDataSet &pictures,
                    TDataSetProvider &pictureProvider, CheckedColumns *checked = nullptr);
    ~ArticlePictures() override;

    bool articleExists(const QString &code) override;
    // A row the database refused comes back as its reason; any other failure is raised.
    std::optional<QString> storePicture(const QString &code, BlobSource &image) override;

private:
    TClientDataSet &articles_;
    TDataSetProvider &articleProvider_;
    TClientDataSet &pictures_;
    TDataSetProvider &pictureProvider_;
    CheckedColumns *checked_;
    std::unique_ptr<RowProbe> lookup_; // from the first lookup of the run to its end
    bool insertReady_ = false;
};
