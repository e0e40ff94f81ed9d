// Validates one .glb with the Khronos glTF validator and prints its report's
// issue counts and messages; the exit status is 1 when it finds errors.
// Usage: node validate_gltf.js VALIDATOR_FOLDER FILE.glb
const path = require('path');
const fs = require('fs');
const validator = require(path.resolve(process.argv[2], 'node_modules', 'gltf-validator'));
const bytes = new Uint8Array(fs.readFileSync(process.argv[3]));
validator.validateBytes(bytes, { maxIssues: 50 }).then((report) => {
  const issues = report.issues;
  console.log(`errors ${issues.numErrors} warnings ${issues.numWarnings}`);
  for (const message of issues.messages) console.log(`${message.severity} ${message.code} ${message.pointer || ''} ${message.message}`);
  process.exit(issues.numErrors > 0 ? 1 : 0);
}, (error) => {
  console.log(`cannot validate: ${error}`);
  process.exit(2);
});
