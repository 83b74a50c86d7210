#pragma once
// The persistent fields of the import's article lookup (CArticulo) and picture rows (CNotadoc): what
// ARTICULO and FOTOS_ARTICULO must carry for the import to bind to them.
#include "platform/client_dataset.h"

// Declares the fields on datasets that have none yet (they must be closed).
void declareArticleFields(TClientDataSet &articles);
void declarePictureFields(TClientDataSet &pictures);

