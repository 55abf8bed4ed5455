// The design catalogue lives in this folder.
