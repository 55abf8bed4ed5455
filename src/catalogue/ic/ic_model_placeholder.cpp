// The IC models are implemented in this folder, one file per model.
