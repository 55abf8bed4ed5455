// The headless application model lives in this folder.
