// IC calculation models live in this folder, one file per model.
